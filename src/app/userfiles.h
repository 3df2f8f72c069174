// Where the player's own files lie, as the desktop's base directories say: settings under
// $XDG_CONFIG_HOME/davav/ (by default ~/.config/davav/), statistics and the deal kept at
// exit under $XDG_DATA_HOME/davav/ (by default ~/.local/share/davav/). A variable that is
// unset, empty or not an absolute path counts as unset.
#pragma once
#include <string>

// The folders, ending in '/'; "" when there is no home folder to put them in.
std::string UserConfigFolder();
std::string UserDataFolder();

// Makes a folder and the folders above it, private to the user; false when it cannot.
bool MakeFolder(const std::string& folder);

// Whether the program may write its own folder's definition file: a portable copy keeps
// the player's settings there, an installed one in the user's folder.
bool CanWriteFile(const std::string& path);

// Moves a file that the program cannot use out of its way, under a name of its own in the
// same folder: "deal.ini" with mark "refused" becomes "deal-refused.ini", or
// "deal-refused-2.ini" and so on when that is taken; never over another file. The new path;
// "" when it could not be moved (the file then stays as it is).
std::string MoveAside(const std::string& file, const std::string& mark);

// Why file cannot be written, in words for the player ("it is a folder", "it is
// read-only", "its folder cannot be made", ...); a general answer when nothing on disk
// tells.
std::string WhyNotWritten(const std::string& file);

// Removes the temporary files that writes killed half-way left in the player's folders
// (see profile::RemoveStaleTemporaries).
void TidyUserFolders();
