// Array helpers used across the engine: emptying and shortening arrays in place,
// swap-and-pop removal, flattening, comparison and null-safe push and last.
#pragma once
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace pix_detail {
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::weak_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedVector : std::false_type {};
template <class T, class A>
struct IsSharedVector<std::shared_ptr<std::vector<T, A>>> : std::true_type {};
}  // namespace pix_detail

// An element that may be null: pointers and optionals stand for themselves, any other
// element type is wrapped in std::optional.
template <class T>
using PixNullable = std::conditional_t<pix_detail::IsNullable<T>::value, T, std::optional<T>>;

class PixArrayUtil {
public:
    PixArrayUtil() = delete;

    // Pops every element; with recursive set, popped elements that are arrays are
    // emptied the same way. Returns the same array (null for null).
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* array, bool recursive = false) {
        if (!array) return nullptr;
        while (!array->empty()) {
            if constexpr (pix_detail::IsVector<T>::value) {
                if (recursive) clearArray(&array->back(), true);
            } else if constexpr (pix_detail::IsSharedVector<T>::value) {
                if (recursive) clearArray(array->back().get(), true);
            }
            array->pop_back();
        }
        return array;
    }
    template <class T>
    static std::vector<T>& clearArray(std::vector<T>& array, bool recursive = false) {
        return *clearArray(&array, recursive);
    }
    template <class T>
    static std::shared_ptr<std::vector<T>> clearArray(const std::shared_ptr<std::vector<T>>& array,
                                                      bool recursive = false) {
        clearArray(array.get(), recursive);
        return array;
    }

    // Pops from the end down to newLength; a negative length or one not below the
    // current length changes nothing. The storage is kept.
    template <class T>
    static std::vector<T>& setLength(std::vector<T>& array, int newLength) {
        if (newLength < 0 || static_cast<size_t>(newLength) >= array.size()) return array;
        while (array.size() > static_cast<size_t>(newLength)) array.pop_back();
        return array;
    }

    // Removes the first entry equal to element (identity for pointers) by moving the
    // last entry into its slot; order is not kept.
    template <class T, class E>
    static std::vector<T>& fastSplice(std::vector<T>& array, const E& element) {
        for (size_t i = 0; i < array.size(); ++i) {
            if (array[i] == element) return swapAndPop(array, static_cast<int>(i));
        }
        return array;
    }

    // Moves the last entry to index and drops the last; an index outside the array
    // changes nothing.
    template <class T>
    static std::vector<T>& swapAndPop(std::vector<T>& array, int index) {
        if (index < 0 || static_cast<size_t>(index) >= array.size()) return array;
        if (static_cast<size_t>(index) != array.size() - 1) array[index] = std::move(array.back());
        array.pop_back();
        return array;
    }

    // Every element of row 0, then row 1, and so on.
    template <class T>
    static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& rows) {
        std::vector<T> result;
        for (const auto& row : rows) result.insert(result.end(), row.begin(), row.end());
        return result;
    }

    // Both null: true; one null: false; else same length and equal entries.
    template <class T>
    static bool equals(const std::vector<T>* a, const std::vector<T>* b) {
        if (!a || !b) return a == b;
        return *a == *b;
    }
    template <class T>
    static bool equals(const std::vector<T>& a, const std::vector<T>& b) {
        return a == b;
    }

    template <class T, class E>
    static bool contains(const std::vector<T>& array, const E& element) {
        for (const auto& entry : array)
            if (entry == element) return true;
        return false;
    }

    // Appends element, making a new array first when array is null.
    template <class T, class E>
    static std::shared_ptr<std::vector<T>> safePush(std::shared_ptr<std::vector<T>> array, E&& element) {
        if (!array) array = std::make_shared<std::vector<T>>();
        array->push_back(std::forward<E>(element));
        return array;
    }

    // The last entry, or null for a null or empty array.
    template <class T>
    static PixNullable<T> last(const std::vector<T>* array) {
        if (!array || array->empty()) return PixNullable<T>{};
        return PixNullable<T>(array->back());
    }
    template <class T>
    static PixNullable<T> last(const std::vector<T>& array) {
        return last(&array);
    }
};
