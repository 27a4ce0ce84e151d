// The few calls of the tests that differ between POSIX and Windows.
#pragma once

#include <cstdlib>
#include <string>

namespace moldrake::test {

#ifdef _WIN32
inline void SetEnv(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
inline void UnsetEnv(const std::string& name) { _putenv_s(name.c_str(), ""); }
// Windows has no X display to take away: pictures are drawn through WGL there (under Wine that
// needs Wine's own display, so it is kept).
inline void ForgetDisplay() {}
#else
inline void SetEnv(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
inline void UnsetEnv(const std::string& name) { unsetenv(name.c_str()); }
inline void ForgetDisplay() { unsetenv("DISPLAY"); }
#endif

}  // namespace moldrake::test
