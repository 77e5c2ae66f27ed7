#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <cstddef>

// The parts of a reduction step that the single step (ReduceStatement) and the whole
// reduction share.
int TakeTemporary(CompilerState& state);
// The temporary put in place of a group "(...)", standing for it as a replacement does:
// its characters for the "(", for the one after it and for the ")".
MappedText TemporaryFor(const MappedText& group, int number);
// The word in front of the "(" at index open of text names no function the program defines.
[[noreturn]] void RejectCall(const MappedText& text, size_t open);

// Reduces a statement of two or more operations (without its ";") to statements of one
// operation each, joined by ";": the text, temporaries and errors that applying
// ReduceStatement to the first statement left with two or more operations gives, again and
// again, but in one pass over the statement.
MappedText ReduceCompletely(CompilerState& state, const MappedText& statement);
