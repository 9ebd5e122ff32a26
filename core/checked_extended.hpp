// Extended values with the four operations as operators that refuse to
// produce an infinity or a NaN: a division by zero throws EZeroDivide, 0/0
// and the other invalid cases EInvalidOp, a result beyond the extended range
// EOverflow. Each operator rounds once, exactly like ExtAdd and its kin.
#pragma once

#include "extended.hpp"

namespace psr {

class CheckedExtended {
 public:
  explicit CheckedExtended(Extended value) : value_(value) {}
  explicit CheckedExtended(double value) : value_(ExtFromDouble(value)) {}

  Extended Value() const { return value_; }

  friend CheckedExtended operator+(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator-(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator*(CheckedExtended a, CheckedExtended b);
  friend CheckedExtended operator/(CheckedExtended a, CheckedExtended b);

 private:
  Extended value_;
};

}  // namespace psr
