/*
 * Recycles label and value pairs through one shared pool: weak() takes a pair and fills it, put()
 * hands it back. Both go straight through the pool pointer, so initPairPool must have run before
 * either is called, and neither may be used after dropPairPool.
 */
#include "LabelValuePair.h"

#include "PixStartup.h"

std::shared_ptr<PixPool<LabelValuePair>> LabelValuePair::_pool;

const PixClass& LabelValuePair::staticClass() {
    static const PixClass& cls = PixClass::define<LabelValuePair>("pix.util.LabelValuePair")
                                     .implements<IPixDestroyable>()
                                     .field("label", &LabelValuePair::label)
                                     .field("value", &LabelValuePair::value)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LabelValuePair)

std::shared_ptr<LabelValuePair> LabelValuePair::weak(std::string label, Dynamic value) {
    auto pair = _pool->get();
    pair->create(std::move(label), std::move(value));
    return pair;
}

LabelValuePair& LabelValuePair::create(std::string l, Dynamic v) {
    label = std::move(l);
    value = std::move(v);
    return *this;
}

void LabelValuePair::put() { _pool->put(sharedAs<LabelValuePair>()); }

// Drops the value as well as the text, so an idle pair in the pool keeps no array, record or
// object alive.
void LabelValuePair::destroy() {
    label.clear();
    value = Dynamic();
}

namespace {
void initPairPool() { LabelValuePair::_pool = std::make_shared<PixPool<LabelValuePair>>(); }
void dropPairPool() { LabelValuePair::_pool.reset(); }
}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 0, "LabelValuePair", initPairPool, dropPairPool)
