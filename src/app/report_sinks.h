// Connects reporting to its outputs once they exist: log.txt in the writable container, the
// developer console's line list and the platform's message boxes.
#pragma once

namespace brio {

void InstallReportSinks();

}  // namespace brio
