#pragma once

#include <string>

namespace zu::test
{

/** Points HOME and the XDG / common-files folders at a fresh temporary folder
    for the whole test process, so no test reads or writes the real home;
    launches run "true" and the web service is a closed loopback port.
    Called by the test mains before anything else; removed at exit unless
    ZU_KEEP_TEST_HOME is set. */
void setUpTemporaryHome();

/** The temporary root made by setUpTemporaryHome(). */
const std::string& temporaryRoot();

/** A new empty folder under the temporary root. */
std::string makeTemporaryFolder (const std::string& prefix);

} // namespace zu::test
