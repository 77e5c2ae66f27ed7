/*
 * Walks adjacent character pairs and throws CompileError at the first two operator characters
 * standing side by side.
 */
#include "compiler/MissingOperands.h"

#include "compiler/CompileError.h"
#include "compiler/TextRules.h"

void CheckNoOperandMissing(const MappedText& statements)
{
    const std::string& text = statements.Text();
    for (size_t i = 1; i < text.size(); ++i) {
        if (!IsOperatorCharacter(text[i - 1]) || !IsOperatorCharacter(text[i])) continue;
        // The error span starts at the left operator and covers both characters.
        throw CompileError("an operand is missing between \"" + text.substr(i - 1, 1) + "\" and \"" + text.substr(i, 1) + "\"",
                           statements, i - 1, 2);
    }
}
