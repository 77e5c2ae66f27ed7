#pragma once
#include <string>

// The user's own library of filters: $XDG_DATA_HOME/Pictavo, else ~/.local/share/Pictavo
// (its Filters folder and Filters.ini). Empty when neither can be told.
std::string UserLibraryFolder();

// Where the user's own filters live beside those of the program's folder: the user's
// library when the program's folder cannot be written (an installed copy), "" when it can
// (then everything lives beside the program). The window and the command-line tool both
// go by it.
std::string UserFilterFolder(const std::string& programFolder);

// The program file a run is given: a bare name (no "/", no extension) that is no regular file
// here names a filter of the user's folder (userFolder, "" for none), else of the program's
// (programFolder); anything else, and a bare name found in neither, is a path as given.
std::string FilterProgramPath(const std::string& given, const std::string& programFolder, const std::string& userFolder);
