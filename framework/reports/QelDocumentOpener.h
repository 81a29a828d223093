#pragma once
// Working documents opened in the desktop's program for their type.
#include "dDokumenty.h"

namespace qel {

class DesktopDocumentOpener : public DocumentOpener {
public:
    // A read-only file is handed over without write rights, so the program
    // opens it for reading.
    bool OpenDocument(const std::string& file, bool readOnly) override;
};

// Makes the desktop's programs the openers of document folders.
void InstallDesktopDocumentOpener();

} // namespace qel
