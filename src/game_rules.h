#pragma once
// The designer ranges the game's editor fields share, so one kind of value (a health, a
// price, a time) is refused by the same rule wherever a scene sets it.  Wide enough for any
// kingdom a designer would build; narrow enough that a slip (a price of 2147483647, a radius
// of 1e30, a negative time, a list of 100,000 items) stops the load naming the field.
#include "platform/core/fields.h"

namespace rules {

inline ch::Between health() { return ch::between(1, 1e6); }        // hit points a fighter starts with
inline ch::Between damage() { return ch::between(0, 1e5); }        // lost per blow
inline ch::Between price() { return ch::between(0, 1e6); }         // coins, wood or stone
inline ch::Between seconds() { return ch::between(0, 3600); }      // a wait or a timer
inline ch::Between interval() { return ch::between(0.05, 3600); }  // a repeating timer: never 0
inline ch::Between speed() { return ch::between(0, 1000); }        // units, degrees or fractions per second
inline ch::Between distance() { return ch::between(0, 1000); }     // world units
inline ch::Between place() { return ch::between(-1e4, 1e4); }      // an offset or a position part
inline ch::Between fraction() { return ch::between(0, 1); }
inline ch::Between count(double low = 0, double high = 1000) { return ch::between(low, high); }
// A list of scene objects or values: at most 1000 items, at least `min`.
inline ch::ItemsBetween items(size_t min = 0, size_t max = 1000) { return ch::itemsBetween(min, max); }

}  // namespace rules
