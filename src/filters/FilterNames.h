#pragma once
#include <string>

// The user's own library of filters: $XDG_DATA_HOME/Pictavo, else ~/.local/share/Pictavo
// (its Filters folder and Filters.ini). Empty when neither can be told.
std::string UserLibraryFolder();

// The program file a run is given: a bare name (no "/", no extension) that is not a file
// here names a filter of the user's library, else of the shipped one beside the program
// (shippedFolder); anything else, and a bare name found in neither, is a path as given.
std::string FilterProgramPath(const std::string& given, const std::string& shippedFolder);
