// What the platform offers for the per-user folder of settings, logs and saves
// ($XDG_DATA_HOME/<maker>/<game>/, XDG_DATA_HOME defaulting to ~/.local/share):
// the base folder, the write test and the messages when no folder will do or
// when another running copy holds it. The application chooses the folder
// (GameApp::ChooseStorageFolder); the platform knows neither the maker nor the
// game.
#pragma once

#include <string>

// Tells the player that no folder can hold the game's files: the message box
// "Unable to find suitable folder to save data" (caption "Storage path
// error"), or standard error in headless runs or when no box can be shown.
void ReportNoStorageFolder();

// Tells the player that another running copy of the game holds the storage
// folder (UTF-8 texts): always on standard error (with the folder), and in a
// message box as well unless headless.
void ReportStorageFolderInUse(const std::string& caption, const std::string& text, const std::string& folder);

// The base folder: XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHomeFolder();

// True when a file can be created in the folder (which ends with "/", or is ""
// for the working folder), its size read and bytes written to it. The file is
// one this call makes under a new name ("writetest.<random>.dat"), so copies
// started together never meet on it and nothing planted in the folder is
// followed or written; it is deleted at once, and a delete that fails does not
// fail the test.
bool TestWritable(const std::string& folder);
