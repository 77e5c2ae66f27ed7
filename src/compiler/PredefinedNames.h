#pragma once
#include <string_view>

// The names every filter can read and assign, with the register each one denotes: the one
// table that binding fills its name table from and the source highlighter colours by.
struct PredefinedName {
    int Register;
    const char* Name;
};

inline constexpr PredefinedName PredefinedNames[] = {
    {1, "alpha"},     {2, "red"},      {3, "green"},    {4, "blue"},     {6, "rand1"},
    {7, "rand2"},     {8, "rand3"},    {9, "picturewidth"}, {10, "pictureheight"},
    {11, "prialpha"}, {12, "prired"},  {13, "prigreen"}, {14, "priblue"}, {15, "secalpha"},
    {16, "secred"},   {17, "secgreen"}, {18, "secblue"}, {19, "cx"},     {20, "cy"},
    {21, "pi"},       {22, "degtorad"},
};

// True for one of the names above, written in lower case.
inline bool IsPredefinedName(std::string_view name)
{
    for (const PredefinedName& predefined : PredefinedNames)
        if (name == predefined.Name) return true;
    return false;
}
