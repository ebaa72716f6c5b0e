// The typed button's skin loaders: image assets turned into one vertical strip
// of state frames (up, over, down, then toggled up, over, down), cached in the
// bitmap cache under a key spelled from the inputs so equal skins are painted
// once. Included by PixUITypedButton.cpp only, where the buttons over their two
// label kinds are compiled.
#pragma once
#include "PixUITypedButton.h"

template <class T>
void PixUITypedButton<T>::loadGraphicSlice9(std::optional<AssetList> assets, int width, int height,
                                            std::optional<SliceList> slices, int Tile, double ratio,
                                            bool toggle, int srcW, int srcH,
                                            std::optional<IntList> frameIndices) {
    if (srcW != 0) _src_w = srcW;
    if (srcH != 0) _src_h = srcH;
    resize_ratio = ratio;
    tile = Tile;
    has_toggle = toggle;
    _slice9_assets = assets;
    _slice9_arrays = slices;

    IntList fi;
    if (!frameIndices) {
        fi = has_toggle ? IntList{0, 1, 2, 3, 4, 5} : IntList{0, 1, 2};
    } else {
        fi = *frameIndices;
        const size_t want = has_toggle ? 6 : 3;
        while (fi.size() < want) fi.push_back(int(fi.size()) - 1);
        for (auto& v : fi) v = std::clamp(v, 0, 5);
    }
    _frame_indeces = fi;

    if (width == 0) width = 80;
    if (height == 0) height = 20;
    {
        auto size = U::applyResize(resize_ratio, resize_ratio_axis, width, height);
        width = int(std::trunc(size->x));
        height = int(std::trunc(size->y));
    }

    if (!assets) {
        assets = AssetList{has_toggle ? DEFAULT_BUTTON_TOGGLE : DEFAULT_BUTTON};
        slices = SliceList{PixStringUtil::toIntArray(std::string(DEFAULT_SLICE))};
        auto b = requireBmp((*assets)[0]);
        _src_w = b->get_width();
        _src_h = b->get_height() / (has_toggle ? 6 : 3);
    }

    size_t slotCount = 3;
    if (has_toggle || assets->size() > 3) {
        has_toggle = true;
        slotCount = 6;
    }
    std::vector<BitmapPtr> slots(6);
    std::vector<std::shared_ptr<PixUISprite>> sprites(6);

    const displaykit::Rectangle frameRect(0, 0, width, height);
    if (this->_flashRect2) *this->_flashRect2 = frameRect;

    std::string sourceKey = listString(*assets) + "_slice9=" + listString(slices) +
                            "_src=" + std::to_string(_src_w) + "x" + std::to_string(_src_h);
    std::string skinKey = sourceKey + "_final=" + std::to_string(width) + "x" + std::to_string(height) +
                          "_fi=" + listString(fi);

    int frameW = width, frameH = height;
    auto finish = [&] {
        for (auto& s : sprites)
            if (s) s->destroy();
        sprites.clear();
        slots.clear();
    };

    if (assets->size() == 1) {
        if (_src_w == 0 || _src_h == 0)
            throw displaykit::KitError(
                "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. "
                "Otherwise I can't tell if it's a stacked set of frames or a single frame.");
        auto b = requireBmp((*assets)[0]);
        sourceKey += "_all";
        skinKey += "_all";
        if (_src_h < b->get_height()) {
            sourceKey += "_multiframe";
            skinKey += "_multiframe";
        }
        if (PixG::bitmap->checkCache(skinKey)) {
            this->loadGraphic(skinKey, true, width, height);
            return;
        }
        if (_src_h >= b->get_height()) {
            slots[0] = b;
        } else {
            for (size_t i = 0; i < slotCount; ++i)
                slots[i] = grabButtonFrame(b, int(i), has_toggle, _src_w, _src_h, sourceKey);
            const Slice first = slices && !slices->empty() ? (*slices)[0] : Slice();
            if (first) {
                for (size_t i = 0; i < slotCount; ++i) {
                    auto sprite =
                        make<PixUI9SliceSprite>(0, 0, slots[i], frameRect, first, tile, false,
                                                (*assets)[0] + ":" + std::to_string(i), resize_ratio);
                    sprites[i] = sprite;
                    slots[i] = sprite->get_pixels();
                }
                if (slots[0]) {
                    frameW = slots[0]->get_width();
                    frameH = slots[0]->get_height();
                }
            }
        }
    } else {
        if (PixG::bitmap->checkCache(skinKey)) {
            this->loadGraphic(skinKey, true, width, height);
            return;
        }
        while (assets->size() < (has_toggle ? 6u : 3u)) assets->push_back("");
        // A name that gives no image is reported before anything changes.
        for (const auto& asset : *assets)
            if (!asset.empty()) requireBmp(asset);
        if ((*assets)[0].empty()) {
            slots[0] = std::make_shared<displaykit::BitmapData>(width, height * 3, true, 0x00000000);
            _no_graphic = true;
        } else {
            if (slices && !slices->empty() && (*slices)[0] && !(*slices)[0]->empty()) {
                while (slices->size() < assets->size()) slices->push_back(std::nullopt);
                for (size_t i = 0; i < assets->size() && i < 6; ++i) {
                    const std::string& asset = (*assets)[i];
                    if (i > 0 && asset.empty()) continue;
                    if (i == 0 || (*slices)[i]) {
                        sprites[i] = make<PixUI9SliceSprite>(0, 0, asset, frameRect, (*slices)[i], tile,
                                                             false, std::string(), resize_ratio);
                    } else {
                        sprites[i] = make<PixUISprite>(0, 0, asset);
                    }
                    slots[i] = sprites[i]->get_pixels();
                }
            } else {
                for (size_t i = 0; i < assets->size() && i < 6; ++i)
                    if (!(*assets)[i].empty()) slots[i] = requireBmp((*assets)[i]);
            }
            if (slots[0]) {
                frameW = slots[0]->get_width();
                frameH = slots[0]->get_height();
            }
        }
    }

    // An up frame that names an empty slot takes slot 0: a strip cannot start empty.
    auto slot = [&](size_t k) {
        BitmapPtr b = k < fi.size() ? slots[size_t(fi[k])] : slots[0];
        if (!b && (k == 0 || k == 3)) b = slots[0];
        return b;
    };
    BitmapPtr strip;
    if (!has_toggle) {
        strip = assembleButtonFrames(slot(0), slot(1), slot(2));
    } else {
        auto normal = assembleButtonFrames(slot(0), slot(1), slot(2));
        auto toggled_ = assembleButtonFrames(slot(3), slot(4), slot(5));
        strip = combineToggleBitmaps(normal, toggled_);
        PixDestroyUtil::dispose(normal);
        PixDestroyUtil::dispose(toggled_);
    }
    if (strip) {
        PixG::bitmap->add(strip, true, skinKey);
        this->loadGraphic(skinKey, true, frameW, frameH);
    }
    finish();
}

template <class T>
void PixUITypedButton<T>::loadGraphicsMultiple(std::vector<std::optional<std::string>> assets,
                                               std::string key) {
    _slice9_assets = std::nullopt;
    _slice9_arrays = std::nullopt;
    resize_ratio = -1;
    auto empty = [&](size_t i) { return !assets[i] || assets[i]->empty(); };
    auto joined = [&] {
        std::string out;
        for (size_t i = 0; i < assets.size(); ++i) {
            if (i) out += ",";
            out += assets[i] ? *assets[i] : std::string("null");
        }
        return out;
    };
    auto bmp = [&](size_t i) {
        if (!assets[i] || assets[i]->empty()) return BitmapPtr();
        return requireBmp(*assets[i]);
    };
    if (assets.size() <= 3) {
        while (assets.size() < 3) assets.push_back(std::nullopt);
        if (empty(1)) assets[1] = assets[0];
        if (empty(2)) assets[2] = assets[1];
        if (key.empty()) key = joined();
        if (PixG::bitmap->checkCache(key))
            loadGraphicsUpOverDown(key, false, key);
        else
            loadGraphicsUpOverDown(assembleButtonFrames(bmp(0), bmp(1), bmp(2)), false, key);
    } else if (assets.size() <= 6) {
        while (assets.size() < 6) assets.push_back(std::nullopt);
        if (empty(4)) assets[4] = assets[3];
        if (empty(5)) assets[5] = assets[4];
        if (key.empty()) key = joined();
        if (PixG::bitmap->checkCache(key)) {
            loadGraphicsUpOverDown(key, true, key);
        } else {
            auto normal = assembleButtonFrames(bmp(0), bmp(1), bmp(2));
            auto toggledStrip = assembleButtonFrames(bmp(3), bmp(4), bmp(5));
            loadGraphicsUpOverDown(combineToggleBitmaps(normal, toggledStrip), true, key);
            PixDestroyUtil::dispose(normal);
            PixDestroyUtil::dispose(toggledStrip);
        }
    }
}

template <class T>
typename PixUITypedButton<T>::BitmapPtr PixUITypedButton<T>::grabButtonFrame(
    const BitmapPtr& all, int state, bool toggle, int frameWidth, int frameHeight,
    const std::optional<std::string>& key) {
    if (!all) return nullptr;
    const int h = frameHeight != 0 ? frameHeight : all->get_height() / (toggle ? 6 : 3);
    const int w = frameWidth != 0 ? frameWidth : all->get_width();
    int y = h * state;
    if (h > 0 && y >= all->get_height() && all->get_height() / h == 4) {
        if (state == 4) y = 3 * h;
        if (state == 5) y = 2 * h;
    }
    const displaykit::Rectangle region(0, y, w, h);
    const std::string frameKey = (key ? *key : std::string("null")) + "{x:0y:" + std::to_string(y) +
                                 "w:" + std::to_string(w) + "h:" + std::to_string(h) + "}";
    if (auto cached = PixG::bitmap->get(frameKey); cached && cached->bitmap) return cached->bitmap;
    auto frame =
        std::make_shared<displaykit::BitmapData>(std::max(w, 1), std::max(h, 1), true, 0xFFFFFFFF);
    frame->copyPixels(*all, region, displaykit::Point(0, 0));
    if (key) {
        PixG::bitmap->add(frame, true, frameKey);
        addToCleanup(frameKey);
    }
    return frame;
}

template <class T>
typename PixUITypedButton<T>::BitmapPtr PixUITypedButton<T>::assembleButtonFrames(const BitmapPtr& up,
                                                                                  const BitmapPtr& over,
                                                                                  const BitmapPtr& down) {
    if (!up) return nullptr;
    const int n = !over ? 1 : (down ? 3 : 2);
    const int uh = up->get_height();
    auto strip =
        std::make_shared<displaykit::BitmapData>(up->get_width(), std::max(uh * n, 1), true, 0xFFFFFFFF);
    strip->copyPixels(*up, up->get_rect(), displaykit::Point(0, 0));
    if (n >= 2) strip->copyPixels(*over, over->get_rect(), displaykit::Point(0, uh));
    if (n == 3) strip->copyPixels(*down, down->get_rect(), displaykit::Point(0, 2 * uh));
    return strip;
}

template <class T>
typename PixUITypedButton<T>::BitmapPtr PixUITypedButton<T>::combineToggleBitmaps(
    const BitmapPtr& normal, const BitmapPtr& toggledStrip) {
    if (!normal) return nullptr;
    const int th = toggledStrip ? toggledStrip->get_height() : 0;
    auto out = std::make_shared<displaykit::BitmapData>(normal->get_width(), normal->get_height() + th,
                                                        true, 0xFFFFFFFF);
    out->copyPixels(*normal, normal->get_rect(), displaykit::Point(0, 0));
    if (toggledStrip)
        out->copyPixels(*toggledStrip, toggledStrip->get_rect(),
                        displaykit::Point(0, normal->get_height()));
    return out;
}

template <class T>
typename PixUITypedButton<T>::BitmapPtr PixUITypedButton<T>::requireBmp(const std::string& asset) const {
    auto b = U::getBmp(asset);
    if (!b) throw displaykit::KitError("PixUITypedButton: no image for the asset \"" + asset + "\"");
    return b;
}

template <class T>
void PixUITypedButton<T>::upOverDown(const BitmapPtr& all, bool toggle,
                                     const std::optional<std::string>& key) {
    _slice9_assets = std::nullopt;
    _slice9_arrays = std::nullopt;
    resize_ratio = -1;
    if (toggle) has_toggle = true;
    if (!all) return;
    auto up = grabButtonFrame(all, 0, has_toggle, 0, 0, key);
    auto over = grabButtonFrame(all, 1, has_toggle, 0, 0, key);
    auto down = grabButtonFrame(all, 2, has_toggle, 0, 0, key);
    if (!has_toggle) {
        const bool cached = key && !key->empty() && PixG::bitmap->checkCache(*key);
        PixGraphicSource source =
            cached ? PixGraphicSource(*key) : PixGraphicSource(assembleButtonFrames(up, over, down));
        this->loadGraphic(source, true, up->get_width(), up->get_height(), false, key);
    } else {
        auto normal = assembleButtonFrames(up, over, down);
        auto tup = grabButtonFrame(all, 3, true, 0, 0, key);
        auto tover = grabButtonFrame(all, 4, true, 0, 0, key);
        auto tdown = grabButtonFrame(all, 5, true, 0, 0, key);
        auto toggledStrip = assembleButtonFrames(tup, tover, tdown);
        auto strip = combineToggleBitmaps(normal, toggledStrip);
        PixDestroyUtil::dispose(normal);
        PixDestroyUtil::dispose(toggledStrip);
        this->loadGraphic(strip, true, tup->get_width(), tup->get_height(), false, key);
    }
}

template <class T>
std::string PixUITypedButton<T>::listString(const IntList& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
    return out + "]";
}

template <class T>
std::string PixUITypedButton<T>::listString(const Slice& list) {
    return list ? listString(*list) : "null";
}

template <class T>
std::string PixUITypedButton<T>::listString(const std::optional<SliceList>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + listString((*list)[i]);
    return out + "]";
}

template <class T>
std::string PixUITypedButton<T>::listString(const AssetList& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
    return out + "]";
}
