// The DOS environment: the host environment seen with DOS paths. PATH holds
// DOS directories separated by ';' (host entries outside the mapped drives are
// left out); COMSPEC is the command shell the system runs commands with.
#pragma once

#include <string>
#include <string_view>

namespace dos {

std::string GetEnv(std::string_view name);  // "" when unset
// Sets a variable for this process and every child it starts. PATH is given in
// DOS form and stored in host form. An empty value removes the variable.
void SetEnv(std::string_view name, std::string_view value);

// A host path for mkstemp/mkdtemp: $TMPDIR (else /tmp), then stem and XXXXXX.
std::string HostTempPattern(std::string_view stem);

// The host program that runs command lines: $COMSPEC when it names an executable
// host file, else $SHELL, else /bin/sh. Always an absolute host path.
std::string ComSpecHost();

}  // namespace dos
