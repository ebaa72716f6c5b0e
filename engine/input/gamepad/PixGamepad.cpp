/*
 * Turns the values polled from a device into button states and analog readings for one controller.
 * Each step, update carries every control to a raw id, feeds the button there, lets stick axes
 * drive their direction buttons, and then advances the buttons once. Queries take either a raw id
 * or a logical id, which the mapping first turns into a raw one. Button queries read the stored
 * states, while axis queries read the device again and apply the flip and the dead zone. The pad
 * must be set up with init and given a device before update has any effect.
 */
#include "PixGamepad.h"

#include <cmath>

#include "LabelValuePair.h"
#include "LogitechMapping.h"
#include "MFiMapping.h"
#include "MayflashWiiRemoteMapping.h"
#include "OUYAMapping.h"
#include "PS4Mapping.h"
#include "PSVitaMapping.h"
#include "PixClass.h"
#include "PixGamepadAnalogList.h"
#include "PixGamepadAnalogStick.h"
#include "PixGamepadButton.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixGamepadMapping.h"
#include "PixGamepadMotionValueList.h"
#include "PixGamepadPointerValueList.h"
#include "PixPoint.h"
#include "PixStringUtil.h"
#include "SwitchJoyconLeftMapping.h"
#include "SwitchJoyconRightMapping.h"
#include "SwitchProMapping.h"
#include "WiiRemoteMapping.h"
#include "XInputMapping.h"
#include "displaykit/input/GameInputDevice.h"

const PixClass& PixGamepad::staticClass() {
    // Model and attachment are registered with their setters, so a write through reflection also
    // brings the mapping up to date. The deadZone property gives the value in force, the _deadZone
    // field the pad's own.
    static const PixClass& cls =
        PixClass::define<PixGamepad>("pix.input.gamepad.PixGamepad")
            .implements<IPixDestroyable>()
            .field("id", &PixGamepad::id)
            .property("name", &PixGamepad::get_name)
            .field("model", &PixGamepad::model, &PixGamepad::set_model)
            .field("detectedModel", &PixGamepad::detectedModel)
            .field("mapping", &PixGamepad::mapping)
            .field("connected", &PixGamepad::connected)
            .field("attachment", &PixGamepad::attachment, &PixGamepad::set_attachment)
            .property("deadZone", &PixGamepad::get_deadZone, &PixGamepad::set_deadZone)
            .field("deadZoneMode", &PixGamepad::deadZoneMode)
            .field("pressed", &PixGamepad::pressed)
            .field("released", &PixGamepad::released)
            .field("justPressed", &PixGamepad::justPressed)
            .field("justReleased", &PixGamepad::justReleased)
            .field("analog", &PixGamepad::analog)
            .field("motion", &PixGamepad::motion)
            .field("pointer", &PixGamepad::pointer)
            .field("axisActive", &PixGamepad::axisActive)
            .field("_deadZone", &PixGamepad::_deadZone)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepad)

namespace {
using S = PixInputStatus;
using Device = displaykit::GameInputDevice;
// A press counts as down from its first step, when the state is still JUST_PRESSED.
bool isDown(S s) { return s == S::PRESSED || s == S::JUST_PRESSED; }

// What each control of the standard layout means, from the left trigger on
// (the four stick axes before it go to the mapping's sticks); -1: nothing a
// mapping names.
int logicalIDOfStandardControl(int control) {
    using ID = PixGamepadInputID;
    switch (control) {
        case Device::LEFT_TRIGGER:
            return ID::LEFT_TRIGGER;
        case Device::RIGHT_TRIGGER:
            return ID::RIGHT_TRIGGER;
        case Device::BUTTON_A:
            return ID::A;
        case Device::BUTTON_B:
            return ID::B;
        case Device::BUTTON_X:
            return ID::X;
        case Device::BUTTON_Y:
            return ID::Y;
        case Device::BUTTON_BACK:
            return ID::BACK;
        case Device::BUTTON_GUIDE:
            return ID::GUIDE;
        case Device::BUTTON_START:
            return ID::START;
        case Device::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case Device::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case Device::LEFT_SHOULDER:
            return ID::LEFT_SHOULDER;
        case Device::RIGHT_SHOULDER:
            return ID::RIGHT_SHOULDER;
        case Device::DPAD_UP:
            return ID::DPAD_UP;
        case Device::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case Device::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case Device::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        default:
            return ID::NONE;
    }
}

// Relies on the four stick axes being consecutive. update also uses such a control number as an
// index into the four entries of _stickControlValues, so it has to stay within 0 to 3.
bool isStandardStickAxis(int control) { return control >= Device::LEFT_X && control <= Device::RIGHT_Y; }

// Stores a polled value and presses or releases the button by the dead zone;
// a magnitude exactly at the dead zone leaves the state as it was.
void feed(PixGamepadButton& button, double value, double deadZone) {
    // The signed value is kept while the press is judged by magnitude: with a dead zone of 0.15,
    // -0.4 presses, 0.1 releases, and exactly 0.15 changes nothing.
    button.value = value;
    double m = std::abs(value);
    if (m < deadZone)
        button.follow(false);
    else if (m > deadZone)
        button.follow(true);
}
}  // namespace

PixGamepad::~PixGamepad() = default;

void PixGamepad::init(int ID, const std::shared_ptr<PixGamepadManager>& Manager,
                      std::optional<PixGamepadModel> Model, std::optional<PixGamepadAttachment> Attachment) {
    // Starts the pad afresh but leaves _device and _stickControlValues alone.
    buttons.clear();
    _deadZone = 0.15;
    axisActive = false;
    axis.assign(6, 0.0);
    deadZoneMode = PixGamepadDeadZoneMode::INDEPENDENT_AXES;
    id = ID;
    connected = true;
    manager = Manager;
    // The lists below are handed a shared pointer to this pad, so init must run on an object that
    // a shared pointer already owns.
    auto self = sharedAs<PixGamepad>();
    pressed = make<PixGamepadButtonList>(S::PRESSED, self);
    released = make<PixGamepadButtonList>(S::RELEASED, self);
    justPressed = make<PixGamepadButtonList>(S::JUST_PRESSED, self);
    justReleased = make<PixGamepadButtonList>(S::JUST_RELEASED, self);
    analog = make<PixGamepadAnalogList>(self);
    motion = make<PixGamepadMotionValueList>(self);
    pointer = make<PixGamepadPointerValueList>(self);
    PixGamepadModel m = Model.value_or(PixGamepadModel::XINPUT);
    // Has to be set before the mapping is made, because createMappingForModel passes the
    // attachment member to the mapping's constructor.
    attachment = Attachment.value_or(PixGamepadAttachment::NONE);
    model = m;
    mapping = createMappingForModel(m);
    detectedModel = m;
}

// With no device bound nothing happens, and the buttons are not advanced either.
void PixGamepad::update() {
    if (!_device) return;
    // Read once, so that one poll judges every control by the same dead zone.
    double dz = get_deadZone();
    bool translated = translatesControls();
    for (int i = 0, n = _device->get_numControls(); i < n; ++i) {
        displaykit::GameInputControl* control = _device->getControlAt(i);
        double v = control ? control->get_value() : 0;
        if (translated) {
            int raw = rawIDForControl(i);
            if (isStandardStickAxis(i)) {
                // handleAxisMove needs the previous value to see a crossing. It is kept per
                // control here, because the button at the translated raw id may belong to a
                // different control.
                double old = _stickControlValues[i];
                _stickControlValues[i] = v;
                // The model has no such stick. The value has been stored already, so the history
                // stays right if the model changes.
                if (raw < 0) continue;
                handleAxisMove(raw, v, old);
                // Where the model numbers a button at the same raw id (the
                // Logitech face buttons), the button is that button alone.
                if (mapping->getID(raw) != -1) continue;
            }
            // getButton returns null for a negative id, so this test is what allows the
            // dereference.
            if (raw >= 0) feed(*getButton(raw), v, dz);
            continue;
        }
        // Kept up to date here too, so that a later change to a translated model starts from the
        // true last value and sees no false crossing.
        if (isStandardStickAxis(i)) _stickControlValues[i] = v;
        std::shared_ptr<PixGamepadButton> button = getButton(i);
        // Must come before feed, which overwrites button->value, the old value compared here.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, v, button->value);
        feed(*button, v, dz);
    }
    // Runs after the whole poll, since a stick axis may press or release a button at some other
    // raw id, and getButton may enlarge the vector meanwhile.
    for (const auto& b : buttons)
        if (b) b->update();
}

bool PixGamepad::translatesControls() const {
    // A true result guarantees both a device and a mapping, which rawIDForControl and
    // controlForRawAxis rely on when they use them unchecked.
    if (!_device || !_device->get_standardLayout() || !mapping) return false;
    using M = PixGamepadModel;
    return model == M::LOGITECH || model == M::WII_REMOTE || model == M::MAYFLASH_WII_REMOTE;
}

int PixGamepad::rawIDForControl(int Control) const {
    if (!translatesControls()) return Control;
    if (isStandardStickAxis(Control)) {
        const auto& stick = Control < Device::RIGHT_X ? mapping->leftStick : mapping->rightStick;
        // Without that stick in the mapping, its axes lead nowhere.
        if (!stick) return -1;
        return Control == Device::LEFT_X || Control == Device::RIGHT_X ? stick->x : stick->y;
    }
    int id = logicalIDOfStandardControl(Control);
    return id < 0 ? -1 : mapping->getRawID(id);
}

int PixGamepad::controlForRawAxis(int RawAxisID) const {
    if (!translatesControls()) return RawAxisID;
    // Needed because rawIDForControl gives -1 for every control the model lacks; without this test
    // a search for -1 would match the first of those.
    if (RawAxisID < 0) return -1;
    // The stick axes first: on Logitech pads they share their raw ids with buttons.
    for (int c = 0, n = _device->get_numControls(); c < n; ++c)
        if (rawIDForControl(c) == RawAxisID) return c;
    return -1;
}

// Unlike destroy, keeps the button objects and the size of axis, so pointers from getButton remain
// the pad's own buttons.
void PixGamepad::reset() {
    for (const auto& b : buttons)
        if (b) b->reset();
    for (double& a : axis) a = 0;
}

void PixGamepad::onFocusLost() {
    for (const auto& b : buttons)
        if (b) b->letGo();
    for (double& a : axis) a = 0;
}

// The mapping, the state lists and _device stay set. With the manager gone, get_deadZone falls
// back to the pad's own value.
void PixGamepad::destroy() {
    connected = false;
    buttons.clear();
    axis.clear();
    manager.reset();
}

// Creates on demand: asking for id 21 on an empty pad grows the vector to 22 entries, 21 of them
// null. That is why loops over buttons test for null, and why the const queries go through
// buttonAt, which creates nothing.
std::shared_ptr<PixGamepadButton> PixGamepad::getButton(int RawID) {
    if (RawID < 0) return nullptr;
    auto i = static_cast<size_t>(RawID);
    if (i >= buttons.size()) buttons.resize(i + 1);
    if (!buttons[i]) buttons[i] = make<PixGamepadButton>(RawID);
    return buttons[i];
}

const PixGamepadButton* PixGamepad::buttonAt(int RawID) const {
    // Compared unsigned: -1 (no control) is never inside.
    auto i = static_cast<uint32_t>(RawID);
    return i < buttons.size() ? buttons[i].get() : nullptr;
}

bool PixGamepad::checkStatus(int ID, PixInputStatus Status) const {
    // ANY and NONE stand for no single control, so they are settled before the mapping is asked.
    // NONE is true when no button has the given state.
    if (ID == PixGamepadInputID::ANY) return anyButton(Status);
    if (ID == PixGamepadInputID::NONE) return !anyButton(Status);
    return checkStatusRaw(mapping ? mapping->getRawID(ID) : -1, Status);
}

bool PixGamepad::checkStatusRaw(int RawID, PixInputStatus Status) const {
    const PixGamepadButton* b = buttonAt(RawID);
    return b && b->hasState(Status);
}

bool PixGamepad::anyButton(PixInputStatus state) const {
    for (const auto& b : buttons)
        if (b && b->hasState(state)) return true;
    return false;
}

// This class writes only zeros to axis, so unless other code fills it, a moved stick counts
// through the buttons that update presses for it.
bool PixGamepad::anyInput() const {
    for (const auto& b : buttons)
        if (b && isDown(b->current)) return true;
    for (double a : axis)
        if (a != 0) return true;
    return false;
}

// One match is enough; a null or empty list gives false. The codes are logical, so ANY and NONE
// work inside the list.
bool PixGamepad::checkButtonArrayState(const std::vector<int>* Buttons, PixInputStatus state) const {
    if (!Buttons || Buttons->empty()) return false;
    for (int code : *Buttons)
        if (checkStatus(code, state)) return true;
    return false;
}

// Here the codes are used directly as raw ids, so ANY and NONE have no special meaning.
bool PixGamepad::checkButtonArrayStateRaw(const std::vector<int>* Buttons, PixInputStatus state) const {
    if (!Buttons) return false;
    for (int code : *Buttons)
        if (checkStatusRaw(code, state)) return true;
    return false;
}

bool PixGamepad::anyPressed(const std::vector<int>& Buttons) const {
    return checkButtonArrayState(&Buttons, S::PRESSED);
}
bool PixGamepad::anyJustPressed(const std::vector<int>& Buttons) const {
    return checkButtonArrayState(&Buttons, S::JUST_PRESSED);
}
bool PixGamepad::anyJustReleased(const std::vector<int>& Buttons) const {
    return checkButtonArrayState(&Buttons, S::JUST_RELEASED);
}
bool PixGamepad::anyPressedRaw(const std::vector<int>& Buttons) const {
    return checkButtonArrayStateRaw(&Buttons, S::PRESSED);
}
bool PixGamepad::anyJustPressedRaw(const std::vector<int>& Buttons) const {
    return checkButtonArrayStateRaw(&Buttons, S::JUST_PRESSED);
}
bool PixGamepad::anyJustReleasedRaw(const std::vector<int>& Buttons) const {
    return checkButtonArrayStateRaw(&Buttons, S::JUST_RELEASED);
}

// The lowest raw id wins when several buttons were pressed in the same step; -1 means none was.
int PixGamepad::firstJustPressedRawID() const {
    for (const auto& b : buttons)
        if (b && b->current == S::JUST_PRESSED) return b->ID;
    return -1;
}

int PixGamepad::firstJustReleasedRawID() const {
    for (const auto& b : buttons)
        if (b && b->current == S::JUST_RELEASED) return b->ID;
    return -1;
}

// As its name does not say, this finds the first button that is up.
int PixGamepad::firstPressedRawID() const {
    // Only buttons already created are looked at, so an id that was never polled or asked for is
    // not reported as up.
    for (const auto& b : buttons)
        if (b && (b->current == S::RELEASED || b->current == S::JUST_RELEASED)) return b->ID;
    return -1;
}

// When no button qualifies, the -1 is still passed to getID, so a mapping has to accept -1 as a
// raw id. The two methods below do the same.
int PixGamepad::firstJustPressedID() const { return mapping ? mapping->getID(firstJustPressedRawID()) : -1; }
int PixGamepad::firstJustReleasedID() const {
    return mapping ? mapping->getID(firstJustReleasedRawID()) : -1;
}
int PixGamepad::firstPressedID() const { return mapping ? mapping->getID(firstPressedRawID()) : -1; }

double PixGamepad::getAxis(int AxisButtonID) const {
    return getAxisRaw(mapping ? mapping->getRawID(AxisButtonID) : -1);
}

double PixGamepad::getAxisRaw(int RawAxisID) const {
    double v = getAxisValue(RawAxisID);
    // Values beyond the dead zone are not rescaled: with 0.15, a reading of 0.16 comes back as
    // 0.16 and one of 0.15 as 0.
    return std::abs(v) > get_deadZone() ? v : 0;
}

// The id selects a whole stick through the mapping, not one axis; without a mapping or a matching
// stick the result is 0.
double PixGamepad::getXAxis(int AxesButtonID) const {
    return getAnalogXAxisValue(mapping ? mapping->getAnalogStick(AxesButtonID) : nullptr);
}

double PixGamepad::getYAxis(int AxesButtonID) const {
    return getAnalogYAxisValue(mapping ? mapping->getAnalogStick(AxesButtonID) : nullptr);
}

// Raw only in that the stick is given directly: the flip and the dead zone still apply.
double PixGamepad::getXAxisRaw(const std::shared_ptr<PixGamepadAnalogStick>& Stick) const {
    return getAnalogXAxisValue(Stick);
}

double PixGamepad::getYAxisRaw(const std::shared_ptr<PixGamepadAnalogStick>& Stick) const {
    return getAnalogYAxisValue(Stick);
}

double PixGamepad::getAnalogXAxisValue(const std::shared_ptr<PixGamepadAnalogStick>& stick) const {
    if (!stick) return 0;
    // CIRCULAR judges the stick by its distance from the centre, the other mode judges each axis
    // alone.
    return deadZoneMode == PixGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                            : getAnalogAxisValueIndependent(stick->x);
}

double PixGamepad::getAnalogYAxisValue(const std::shared_ptr<PixGamepadAnalogStick>& stick) const {
    if (!stick) return 0;
    return deadZoneMode == PixGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                            : getAnalogAxisValueIndependent(stick->y);
}

double PixGamepad::getAnalogAxisValueIndependent(int AxisID) const { return getAxisRaw(AxisID); }

double PixGamepad::getAnalogAxisValueCircular(const std::shared_ptr<PixGamepadAnalogStick>& stick,
                                              int AxisID) const {
    if (!stick) return 0;
    // The stick's vector on a pooled point, given back at once: nothing is allocated.
    auto v = PixPoint::get(getAxisValue(stick->x), getAxisValue(stick->y));
    // With both axes at 0.12 the length is about 0.17, so a dead zone of 0.15 lets both through,
    // where independent axes would each read 0. A flipped sign does not matter, as the values are
    // squared.
    double length = std::sqrt(v->x * v->x + v->y * v->y);
    // The length is worked out first, because a point given back to the pool may be reused and
    // must not be read again.
    v->put();
    return length > get_deadZone() ? getAxisValue(AxisID) : 0;
}

// The value of a raw control of the bound, enabled device (flipped where the
// mapping says so for stick axes), without dead zone; 0 otherwise.
double PixGamepad::getAxisValue(int AxisID) const {
    if (AxisID == -1) return 0;
    double v = 0;
    // AxisID is a raw id and may differ from the device's control number on translated models; the
    // flip below still goes by the raw id.
    int control = controlForRawAxis(AxisID);
    if (_device && _device->enabled && control >= 0 && control < _device->get_numControls())
        v = _device->getControlAt(control)->get_value();
    if (isAxisForAnalogStick(AxisID) && mapping && mapping->isAxisFlipped(AxisID)) v = -v;
    return v;
}

std::shared_ptr<PixPoint> PixGamepad::getAnalogAxes(int AxesButtonID) const {
    auto stick = mapping ? mapping->getAnalogStick(AxesButtonID) : nullptr;
    // With no stick the point is (0, 0). In CIRCULAR mode both coordinates pass or fail the dead
    // zone together.
    return PixPoint::get(getAnalogXAxisValue(stick), getAnalogYAxisValue(stick));
}

double PixGamepad::applyAxisFlip(double value, int AxisID) const {
    return mapping && mapping->isAxisFlipped(AxisID) ? -value : value;
}

bool PixGamepad::isAxisForAnalogStick(int AxisID) const {
    if (!mapping) return false;
    // The axis numbers come from the mapping's sticks, so changing the model changes which raw ids
    // count as axes.
    for (const auto& s : {mapping->leftStick, mapping->rightStick})
        if (s && (AxisID == s->x || AxisID == s->y)) return true;
    return false;
}

std::shared_ptr<PixGamepadAnalogStick> PixGamepad::getAnalogStickByAxis(int AxisID) const {
    if (!mapping) return nullptr;
    // The left stick is tried first and would win if both named the same axis.
    for (const auto& s : {mapping->leftStick, mapping->rightStick})
        if (s && (AxisID == s->x || AxisID == s->y)) return s;
    return nullptr;
}

void PixGamepad::handleAxisMove(int Axis, double NewValue, double OldValue) {
    // Old and new value are flipped alike; flipping only one would show a crossing that never took
    // place.
    NewValue = applyAxisFlip(NewValue, Axis);
    OldValue = applyAxisFlip(OldValue, Axis);
    auto stick = getAnalogStickByAxis(Axis);
    if (!stick) return;
    if (stick->mode == PixAnalogToDigitalMode::ONLY_DIGITAL || stick->mode == PixAnalogToDigitalMode::BOTH) {
        // Both directions are checked on every move, as one poll can jump across the centre. With
        // a threshold of 0.5, going from 0.8 to -0.8 on x releases right in the first call and
        // presses left in the second.
        handleAxisMoveSub(stick, Axis, NewValue, OldValue, 1.0);
        handleAxisMoveSub(stick, Axis, NewValue, OldValue, -1.0);
    }
}

void PixGamepad::handleAxisMoveSub(const std::shared_ptr<PixGamepadAnalogStick>& stick, int Axis,
                                   double Value, double OldValue, double Sign) {
    int digitalButton = -1;
    // Negative y means up, after the flip. On the Vita's left stick a polled y of 1.0 becomes
    // -1.0, and the pass with Sign -1 selects rawUp, id 21.
    if (Axis == stick->x)
        digitalButton = Sign < 0 ? stick->rawLeft : stick->rawRight;
    else if (Axis == stick->y)
        digitalButton = Sign < 0 ? stick->rawUp : stick->rawDown;
    double threshold = stick->digitalThreshold;
    double value = Value * Sign;
    double oldValue = OldValue * Sign;
    // Acts only on a crossing, so a stick held past the threshold sends nothing more. A value
    // exactly at the threshold counts as not past it. A direction with a negative raw id gets no
    // button and is ignored.
    if (value > threshold && oldValue <= threshold) {
        if (auto b = getButton(digitalButton)) b->follow(true);
    } else if (value <= threshold && oldValue > threshold) {
        if (auto b = getButton(digitalButton)) b->follow(false);
    }
}

std::optional<std::string> PixGamepad::getInputLabel(int ID) const {
    return mapping ? mapping->getInputLabel(ID) : std::nullopt;
}

std::shared_ptr<PixGamepadMapping> PixGamepad::createMappingForModel(PixGamepadModel m) const {
    using M = PixGamepadModel;
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a model is added. XINPUT and UNKNOWN leave the switch and share the XInput
    // mapping.
    switch (m) {
        case M::LOGITECH:
            return make<LogitechMapping>(attachment);
        case M::OUYA:
            return make<OUYAMapping>(attachment);
        case M::PS4:
            return make<PS4Mapping>(attachment);
        case M::PSVITA:
            return make<PSVitaMapping>(attachment);
        case M::MAYFLASH_WII_REMOTE:
            return make<MayflashWiiRemoteMapping>(attachment);
        case M::WII_REMOTE:
            return make<WiiRemoteMapping>(attachment);
        case M::MFI:
            return make<MFiMapping>(attachment);
        case M::SWITCH_PRO:
            return make<SwitchProMapping>(attachment);
        case M::SWITCH_JOYCON_LEFT:
            return make<SwitchJoyconLeftMapping>(attachment);
        case M::SWITCH_JOYCON_RIGHT:
            return make<SwitchJoyconRightMapping>(attachment);
        case M::XINPUT:
        case M::UNKNOWN:
            break;
    }
    return make<XInputMapping>(attachment);
}

double PixGamepad::get_deadZone() const {
    auto m = manager.lock();
    // A global dead zone overrides the pad's own: with 0.3 set on the manager, a pad holding 0.15
    // uses 0.3. A value given to set_deadZone is stored meanwhile and takes effect once the global
    // one is unset.
    return m && m->globalDeadZone ? *m->globalDeadZone : _deadZone;
}

double PixGamepad::set_deadZone(double value) {
    _deadZone = value;
    return value;
}

PixGamepadModel PixGamepad::set_model(PixGamepadModel value) {
    model = value;
    // Replaces the mapping object, so anything holding the old one no longer follows this pad.
    // Existing buttons keep their raw ids and states, and detectedModel keeps the model given to
    // init.
    mapping = createMappingForModel(value);
    return value;
}

PixGamepadAttachment PixGamepad::set_attachment(PixGamepadAttachment value) {
    // Stored on the pad as well as passed to the current mapping, so that a mapping made later by
    // set_model starts with the same attachment.
    attachment = value;
    if (mapping) mapping->set_attachment(value);
    return value;
}

std::optional<std::string> PixGamepad::get_name() const { return _device ? _device->name : std::nullopt; }

// Prints the dead zone in force, which may be the manager's and not the pad's own.
std::string PixGamepad::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("id", id),
        LabelValuePair::weak("model", pixEnumName(model)),
        LabelValuePair::weak("deadZone", get_deadZone()),
    });
}
