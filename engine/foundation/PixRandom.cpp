/*
 * Steps one seeded multiplicative generator and shapes its state into integers, floats, weighted
 * picks, colours and normally distributed values. The draws all come from generate, so repeating a
 * run takes the same seed and the same calls in the same order. The platform's random source is
 * used just to choose a starting seed.
 */
#include "PixRandom.h"

#include <cmath>
#include <random>

#include "PixClass.h"
#include "PixMath.h"
#include "PixNumber.h"

std::optional<std::vector<double>> PixRandom::_arrayFloatHelper;

const PixClass& PixRandom::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixRandom>("pix.math.PixRandom")
            .field("initialSeed", &PixRandom::initialSeed, &PixRandom::set_initialSeed)
            .property("currentSeed", &PixRandom::get_currentSeed, &PixRandom::set_currentSeed)
            .field("internalSeed", &PixRandom::internalSeed)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixRandom)

namespace {

// Attempts an excluding draw makes before giving up on finding a free value.
constexpr int MAX_EXCLUDE_ATTEMPTS = 1 << 20;

// The platform's plain random source: a uniform double in [0, 1).
double platformRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

template <class T>
bool isExcluded(const std::vector<T>& excludes, T value) {
    for (const T& e : excludes)
        if (e == value) return true;
    return false;
}

}  // namespace

PixRandom::PixRandom(std::optional<int> seed) {
    if (seed)
        set_initialSeed(*seed);
    else
        resetInitialSeed();
}

// Sets the running state along with the recorded seed, so the sequence starts over;
// set_currentSeed moves the running state alone.
int PixRandom::set_initialSeed(int seed) {
    int s = rangeBound(seed);
    internalSeed = s;
    initialSeed = s;
    return s;
}

int PixRandom::get_currentSeed() const { return PixNumber::toInt(internalSeed); }

int PixRandom::set_currentSeed(int seed) {
    internalSeed = rangeBound(seed);
    return PixNumber::toInt(internalSeed);
}

int PixRandom::resetInitialSeed() { return set_initialSeed(PixNumber::toInt(platformRandom() * MODULUS)); }

// Keeps a seed within 1 to MODULUS - 1. Either 0 or MODULUS would make generate return 0 from then
// on.
int PixRandom::rangeBound(int value) { return value < 1 ? 1 : (value > MODULUS - 1 ? MODULUS - 1 : value); }

double PixRandom::generate() {
    internalSeed = std::fmod(internalSeed * MULTIPLIER, static_cast<double>(MODULUS));
    return internalSeed;
}

int PixRandom::int_(int min, int max, const std::vector<int>* excludes) {
    if (min == 0 && max == MODULUS && !excludes) return PixNumber::toInt(generate());
    if (min == max) return min;
    int lo = std::min(min, max), hi = std::max(min, max);
    // Computed in double because the full int range has 4294967296 values. For 1 to 6 the span is
    // 6, and a fraction of 0.5 gives floor(3 + 1) = 4; the fraction stays below 1, so hi can come
    // up but is not passed.
    double span = static_cast<double>(hi) - lo + 1;
    auto draw = [&] { return PixNumber::toInt(std::floor(generate() / MODULUS * span + lo)); };
    if (!excludes) return draw();

    // The first value of the range that is not excluded: when there is none, no draw
    // can ever succeed, and the range's first value is the answer.
    double firstFree = lo;
    while (firstFree <= hi && isExcluded(*excludes, static_cast<int>(firstFree))) ++firstFree;
    // firstFree is a double so that stepping past the largest int cannot overflow.
    if (firstFree > hi) return lo;
    for (int attempt = 0; attempt < MAX_EXCLUDE_ATTEMPTS; ++attempt) {
        int value = draw();
        if (!isExcluded(*excludes, value)) return value;
    }
    // Reached when every attempt hit an excluded value; the known free value ends the search.
    return static_cast<int>(firstFree);
}

double PixRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && !excludes) return generate() / MODULUS;
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    auto draw = [&] { return generate() / MODULUS * (max - min) + min; };
    if (!excludes) return draw();
    for (int attempt = 0; attempt < MAX_EXCLUDE_ATTEMPTS; ++attempt) {
        double value = draw();
        if (!isExcluded(*excludes, value)) return value;
    }
    return min;
}

// The draw lies from 0 to just under 100, so a chance of 0 is never true and 100 always is.
bool PixRandom::bool_(double chance) { return chance > float_(0, 100); }

int PixRandom::sign(double chance) { return chance > float_(0, 100) ? 1 : -1; }

// Walks the weights, taking each off the draw until one exceeds what is left. With 1, 3, 2 and a
// draw of 4.5, the rest goes 3.5, then 0.5, and index 2 wins. An empty list also returns 0, so the
// caller must know there is an entry.
int PixRandom::weightedPick(const std::vector<double>& weights) {
    double sum = 0;
    for (double w : weights) sum += w;
    double total = float_(0, sum);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > total) return static_cast<int>(i);
        total -= weights[i];
    }
    return 0;
}

// Leaves the chosen weights in the static _arrayFloatHelper, which the next call on any instance
// replaces, and returns the offset to add to an index into that slice. Length 5 with start 3 and
// end 1 is swapped to 1 to 3: three weights, offset 1.
int PixRandom::prepareSlice(int length, const std::vector<double>* weights, int startIndex,
                            std::optional<int> endIndex) {
    // Declared outside the branch because weights may point to it until the slice is copied.
    std::vector<double> ones;
    if (!weights) {
        ones.assign(length, 1.0);
        weights = &ones;
    }
    int end = endIndex ? *endIndex : length - 1;
    int start = PixNumber::toInt(PixMath::bound(startIndex, 0, length - 1));
    end = PixNumber::toInt(PixMath::bound(end, 0, length - 1));
    if (end < start) std::swap(start, end);
    int lastWeight = static_cast<int>(weights->size()) - 1;
    if (end > lastWeight) end = lastWeight;
    std::vector<double> slice;
    for (int i = start; i <= end; ++i) slice.push_back((*weights)[i]);
    _arrayFloatHelper = std::move(slice);
    return start;
}

PixColor PixRandom::color(std::optional<PixColor> min, std::optional<PixColor> max, std::optional<int> alpha,
                          bool greyScale) {
    int red, green, blue, a;
    if (!min && !max) {
        red = int_(0, 255);
        green = int_(0, 255);
        blue = int_(0, 255);
        a = alpha ? *alpha : int_(0, 255);
    } else {
        PixColor lo = min ? *min : PixColor(0);
        PixColor hi = max ? *max : PixColor(0xFFFFFFFF);
        red = int_(lo.get_red(), hi.get_red());
        green = greyScale ? red : int_(lo.get_green(), hi.get_green());
        blue = greyScale ? red : int_(lo.get_blue(), hi.get_blue());
        a = alpha ? *alpha : int_(lo.get_alpha(), hi.get_alpha());
    }
    return PixColor::fromRGB(red, green, blue, a);
}

// Box-Muller transform: two uniform draws give two normal values, and the second is kept for the
// next call, which then draws nothing. The spare is stored unscaled, so it takes the mean and
// deviation of the call that uses it.
double PixRandom::floatNormal(double mean, double deviation) {
    if (_hasFloatNormalSpare) {
        _hasFloatNormalSpare = false;
        return (deviation * _floatNormalRho) * _floatNormalRand2 + mean;
    }
    _hasFloatNormalSpare = true;
    double theta = generate() / MODULUS * _twoPI;
    // Taking the fraction from 1 keeps the logarithm's argument above 0.
    _floatNormalRho = std::sqrt(-2 * std::log(1 - generate() / MODULUS));
    _floatNormalRand1 = std::cos(theta);
    _floatNormalRand2 = std::sin(theta);
    return (deviation * _floatNormalRho) * _floatNormalRand1 + mean;
}
