#pragma once
// "Dane do maila": the subject and body of a mail edited before a printout
// is sent by mail. Argument 0 the subject, argument 1 the body; the body
// offers the stored texts under "TrescMailaFaktury".
#include "QelForms.h"

#include <string>

namespace qel {

class TQelEdit;
class TQelMemo;

class TdlgMailData : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgMailData(QWidget* parent = nullptr);
    void Install() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQelEdit* Temat = nullptr;
    TQelMemo* Tresc = nullptr;
};

// Shows "Dane do maila" with the texts; true on OK, and then both hold what
// the user left in the dialog; on cancel false, both unchanged.
bool DaneDoMaila(std::string& temat, std::string& tresc, QWidget* master = nullptr);

} // namespace qel
