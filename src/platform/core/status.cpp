/*
 * Turns a query status into a fixed lower-case word, with "?" for unlisted values.
 */
#include "platform/core/status.h"

namespace ch {

const char* describe(QueryStatus s) {
  switch (s) {
    case QueryStatus::Found:
      return "found";
    case QueryStatus::Partial:
      return "partial";
    case QueryStatus::None:
      return "none";
  }
  return "?";
}

}  // namespace ch
