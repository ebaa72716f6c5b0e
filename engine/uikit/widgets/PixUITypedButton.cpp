// The typed buttons' class entries, and the buttons over their two label kinds
// compiled once.
#include "PixUITypedButton.h"

#include "PixUITypedButtonSkin.tpp"

const PixClass& PixUITypedButtonBase::staticClass() {
    using B = PixUITypedButtonBase;
    // This entry stands for the typed button without a label type. The C++ type behind it is
    // abstract, so the factory makes a button with a PixSprite label instead and hands it back as
    // a PixReflectable.
    static const PixClass& cls =
        PixClass::define<B>("pix.addons.ui.PixUITypedButton")
            .implements<IPixUIButton>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .implements<IHasParams>()
            .implements<IPixUIClickable>()
            .implements<ICursorPointable>()
            .staticConstant("CLICK_EVENT", &B::CLICK_EVENT)
            .staticConstant("OVER_EVENT", &B::OVER_EVENT)
            .staticConstant("DOWN_EVENT", &B::DOWN_EVENT)
            .staticConstant("OUT_EVENT", &B::OUT_EVENT)
            .factory([] { return std::static_pointer_cast<PixReflectable>(make<PixUITypedButton<PixSprite>>()); })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITypedButtonBase)

template <class T>
const PixClass& PixUITypedButton<T>::staticClass() {
    using B = PixUITypedButton<T>;
    // Each label type gets its own static entry, named by PixUITypedButtonClassName. The recorded
    // parent is PixSprite, so label and status, which live in the C++ base, are listed here too.
    // Members given with a setter are written through it, so setting toggled also changes the
    // animation, while a plain field such as round_labels is just stored.
    static const PixClass& cls =
        PixClass::define<B>(PixUITypedButtonClassName<T>::value)
            .template extends<PixSprite>()
            .template implements<PixUITypedButtonBase>()
            .field("name", &B::name)
            .field("broadcastToPixUI", &B::broadcastToPixUI)
            .field("params", &B::params, &B::set_params)
            .field("skipButtonUpdate", &B::skipButtonUpdate, &B::set_skipButtonUpdate)
            .field("label", &Base::label, &B::set_label)
            .field("toggle_label", &B::toggle_label, &B::set_toggle_label)
            .property("toggled", &B::get_toggled, &B::set_toggled)
            .field("status", &Base::status, &B::set_status)
            .property("justMousedOver", &B::get_justMousedOver)
            .property("mouseIsOver", &B::get_mouseIsOver)
            .property("mouseIsOut", &B::get_mouseIsOut)
            .property("justMousedOut", &B::get_justMousedOut)
            .field("up_color", &B::up_color)
            .field("over_color", &B::over_color)
            .field("down_color", &B::down_color)
            .field("up_toggle_color", &B::up_toggle_color)
            .field("over_toggle_color", &B::over_toggle_color)
            .field("down_toggle_color", &B::down_toggle_color)
            .field("up_visible", &B::up_visible)
            .field("over_visible", &B::over_visible)
            .field("down_visible", &B::down_visible)
            .field("up_toggle_visible", &B::up_toggle_visible)
            .field("over_toggle_visible", &B::over_toggle_visible)
            .field("down_toggle_visible", &B::down_toggle_visible)
            .field("resize_ratio", &B::resize_ratio)
            .field("resize_point", &B::resize_point)
            .field("has_toggle", &B::has_toggle)
            .field("autoResizeLabel", &B::autoResizeLabel)
            .field("round_labels", &B::round_labels)
            .method("autoCenterLabel", &B::autoCenterLabel)
            .method("forceStateHandler", &B::forceStateHandler)
            .method("resize", &B::resize)
            .method("set_toggled", &B::set_toggled)
            .method("setAllLabelOffsets", &B::setAllLabelOffsets)
            .customMethod("loadGraphicSlice9",
                          [](B& b, const PixFunction::Args& a) {
                              // Reading past the end gives a null Dynamic, so a short argument
                              // list behaves like one padded with nulls.
                              auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                              // A missing or null number takes the default, and these defaults
                              // repeat those of the C++ declaration. The int casts below cut
                              // fractions off, so a width of 80.9 becomes 80.
                              auto num = [&](size_t i, double def) {
                                  return arg(i).isNull() ? def : arg(i).asFloat();
                              };
                              auto assets = PixDynamicConvert<std::optional<AssetList>>::from(arg(0));
                              auto slices = PixDynamicConvert<std::optional<SliceList>>::from(arg(3));
                              auto frames = PixDynamicConvert<std::optional<IntList>>::from(arg(9));
                              // The positions follow the C++ parameter order: assets, width,
                              // height, slices, tile, ratio, toggle, source width, source height,
                              // frame indices. A new parameter has to be added at the same place
                              // in both.
                              b.loadGraphicSlice9(assets, int(num(1, 80)), int(num(2, 20)), slices,
                                                  int(num(4, 0)), num(5, -1), arg(6).asBool(), int(num(7, 0)),
                                                  int(num(8, 0)), frames);
                              return Dynamic();
                          })
            .customMethod("loadGraphicsMultiple",
                          [](B& b, const PixFunction::Args& a) {
                              auto assets = PixDynamicConvert<std::vector<std::optional<std::string>>>::from(
                                  a.empty() ? Dynamic() : a[0]);
                              // A key that is missing or not a string becomes the empty one, the
                              // same as the default in C++.
                              b.loadGraphicsMultiple(assets, a.size() > 1 && a[1].isString() ? a[1].str() : "");
                              return Dynamic();
                          })
            .customMethod("loadGraphicsUpOverDown",
                          [](B& b, const PixFunction::Args& a) {
                              Dynamic asset = a.empty() ? Dynamic() : a[0];
                              const bool toggle = a.size() > 1 && a[1].asBool();
                              std::optional<std::string> key;
                              // Left without a value unless a string was passed, so the loader can
                              // tell no key from an empty one.
                              if (a.size() > 2 && a[2].isString()) key = a[2].str();
                              // A bitmap is tried first, then an asset name, each going to its own
                              // overload. Any other kind of value loads nothing and the button
                              // keeps its graphic.
                              if (auto bitmap = asset.template opaqueAs<displaykit::BitmapData>())
                                  b.loadGraphicsUpOverDown(bitmap, toggle, key);
                              else if (asset.isString())
                                  b.loadGraphicsUpOverDown(asset.str(), toggle, key);
                              return Dynamic();
                          })
            .build();
    return cls;
}

using PixUITextTypedButton = PixUITypedButton<PixUIText>;
using PixSpriteTypedButton = PixUITypedButton<PixSprite>;
// The aliases give the macro a plain name for each template type.
PIX_REGISTER_CLASS(PixUITextTypedButton)
PIX_REGISTER_CLASS(PixSpriteTypedButton)

template class PixTypedButton<PixUIText>;
// These match the extern template lines of the header. They must stay below staticClass and the
// include of the skin definitions, because an explicit instantiation only compiles the members
// already defined at that point. A button over another label type would need its own name,
// registration and instantiation.
template class PixUITypedButton<PixUIText>;
template class PixUITypedButton<PixSprite>;
