// The two sort orders and the comparison functions that sorting engine objects takes.
#pragma once

class PixSort {
public:
    PixSort() = delete;

    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    // order when value1 < value2, -order when value1 > value2, else 0 (NaN included).
    static int byValues(int order, double value1, double value2) {
        if (value1 < value2) return order;
        if (value1 > value2) return -order;
        return 0;
    }

    // byValues of the objects' y. Objects are pointers or smart pointers to anything
    // with a y, so positioned objects of every kind sort without this header knowing them.
    template <class O>
    static int byY(int order, const O& object1, const O& object2) {
        return byValues(order, object1->y, object2->y);
    }
};
