#include "exec/commandline.h"

#include <cstdlib>

#include "platform/base/ascii.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"

namespace {

std::string FirstWord(const std::string& line, std::string& rest) {
    std::size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::string word;
    std::size_t i = b;
    if (line[i] == '"') {
        std::size_t e = line.find('"', i + 1);
        if (e == std::string::npos) e = line.size();
        word = line.substr(i + 1, e - i - 1);
        i = e + 1;
    } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    rest = i < line.size() ? line.substr(i) : std::string();
    return word;
}

std::vector<std::string> SplitArgs(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool in = false, quoted = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
            in = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in) out.push_back(cur);
            cur.clear();
            in = false;
        } else {
            cur += c;
            in = true;
        }
    }
    if (in) out.push_back(cur);
    return out;
}

// The DOS path of the batch file a word names, or "".
std::string BatchFileOf(const std::string& word) {
    if (word.empty() || word.find('/') != std::string::npos) return {};
    std::string name = word;
    std::string base = dos::NameOf(name);
    std::size_t dot = base.rfind('.');
    if (dot == std::string::npos) name += ".BAT";
    else if (base::UpperCase(base.substr(dot)) != ".BAT") return {};
    if (name.find_first_of("\\:") != std::string::npos) return dos::IsFile(name) ? dos::FExpandKeepCase(name) : "";
    std::string found = dos::FileSearch(name, dos::GetEnv("PATH"));
    return found.empty() ? found : dos::FExpandKeepCase(found);
}

}  // namespace

std::string BatchRunnerProgram() {
    if (const char* p = std::getenv("TAV_BATCH_PROGRAM"); p && *p) return p;
    // Built beside the shell, or unpacked beside it by the installer, which
    // keeps names as DOS gives them.
    for (const char* name : {"tav-launch", "TAV-LAUNCH"})
        if (std::string beside = dos::ProgramBesideSelf(name); !beside.empty()) return beside;
    return "tav-launch";
}

HostCommand ShellCommandFor(const std::string& line) {
    HostCommand hc;
    std::string rest;
    std::string word = FirstWord(line, rest);
    if (word.empty()) {
        hc.Program = dos::ComSpecHost();
        return hc;
    }
    if (std::string batch = BatchFileOf(word); !batch.empty()) {
        hc.Program = BatchRunnerProgram();
        hc.Args = {"--batch", batch};
        for (std::string& a : SplitArgs(rest)) hc.Args.push_back(a);
        return hc;
    }
    hc.Program = dos::ComSpecHost();
    hc.Args = {"-c", line};
    return hc;
}

std::string DriveTableText() {
    std::string out;
    for (char l : dos::MappedDrives()) {
        const dos::Drive* d = dos::FindDrive(l);
        if (!out.empty()) out += ';';
        out += std::string(1, l) + "=" + d->Host;
    }
    return out;
}

void ExportDriveTable() {
    std::string t = DriveTableText();
    if (!t.empty()) ::setenv("TAV_DRIVES", t.c_str(), 1);
}
