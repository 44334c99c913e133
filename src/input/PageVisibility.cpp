/*
 * Latches the page's hiding in one flag until it is taken.
 */
#include "input/PageVisibility.hpp"

namespace {

bool pageWasHidden = false;

}  // namespace

// Repeated hides before a take count once.
void NotePageHidden() {
    pageWasHidden = true;
}

bool TakePageHidden() {
    const bool hidden = pageWasHidden;
    pageWasHidden = false;
    return hidden;
}
