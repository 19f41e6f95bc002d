#pragma once
// The errors whose message is for the user: Russian, whole sentences, shown as they are in
// a message box or on the tool's standard error. Every error the user can cause or meet
// derives from UserError; anything else that ends a handler is a fault of the program, and
// the window says so in its own words rather than show an internal text.

#include <stdexcept>

namespace vertikon {

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vertikon
