// The seeded random generator: the Park-Miller minimal standard sequence with
// helpers for integers, floats, chances, weighted picks, colours and normal values.
#pragma once
#include <optional>
#include <vector>

#include "PixArrayUtil.h"
#include "PixColor.h"
#include "PixReflectable.h"

// The same seed always yields the same draws. Main thread only.
class PixRandom : public PixReflectable {
    PIX_CLASS(PixRandom)

public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int MODULUS = 2147483647;
    // The weight slice of the last getObject call, kept until the next one.
    static std::optional<std::vector<double>> _arrayFloatHelper;

    // Without a seed, seeded from the platform's random source.
    explicit PixRandom(std::optional<int> seed = std::nullopt);

    // The seed the current sequence started from; writing it restarts the sequence.
    int initialSeed = 1;
    int set_initialSeed(int seed);
    int get_initialSeed() const { return initialSeed; }
    // The generator state; writing it moves within a sequence and keeps initialSeed.
    int get_currentSeed() const;
    int set_currentSeed(int seed);

    int resetInitialSeed();
    static int rangeBound(int value);
    double generate();

    // Int in [min, max]. Excludes that cover the whole range give the range's first value.
    int int_(int min = 0, int max = 2147483647, const std::vector<int>* excludes = nullptr);
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    bool bool_(double chance = 50);
    int sign(double chance = 50);
    int weightedPick(const std::vector<double>& weights);

    // One element picked by weight between the indices, or null (an empty optional, or a
    // null pointer for arrays of pointers) when there is none.
    template <class T>
    PixNullable<T> getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr,
                             int startIndex = 0, std::optional<int> endIndex = std::nullopt);

    PixColor color(std::optional<PixColor> min = std::nullopt, std::optional<PixColor> max = std::nullopt,
                   std::optional<int> alpha = std::nullopt, bool greyScale = false);
    double floatNormal(double mean = 0, double deviation = 1);

    bool _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 3.141592653589793 * 2;
    double _floatNormalRho = 0;
    double internalSeed = 1;

private:
    // The slice setup of getObject; returns the first index of the slice.
    int prepareSlice(int length, const std::vector<double>* weights, int startIndex,
                     std::optional<int> endIndex);
};

template <class T>
PixNullable<T> PixRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weights,
                                    int startIndex, std::optional<int> endIndex) {
    if (objects.empty()) return PixNullable<T>{};
    int start = prepareSlice(static_cast<int>(objects.size()), weights, startIndex, endIndex);
    int index = start + weightedPick(*_arrayFloatHelper);
    if (index < 0 || index >= static_cast<int>(objects.size())) return PixNullable<T>{};
    return PixNullable<T>(objects[index]);
}
