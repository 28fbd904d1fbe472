// The name a Fileblock of the databases is opened by.
#pragma once
#include <string>

// The record manager's name for the files of a DOS base path
// (C:\TAVORA\TAVGEN): the host path of that base while the record manager
// opens host files; the DOS path itself once it opens them through the DOS
// layer.
std::string FileblockNameOf(const std::string& dosBase);
