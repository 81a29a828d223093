#pragma once
// "Instalacje NFZ": one NFZ installation with its owner, invoice recipient,
// branch, numbers and the addresses of the older mail exchange; a new one,
// the look-up, save, cancel, delete and clear, the copy from the system
// variables and (for SYSDBA) the linking of data without an installation.
// The installations' data module does the work.
#include "QelForms.h"

#include <memory>

class QLineEdit;

namespace qel {

class TdmInstalacjeNFZ;
class TQelDBButtonedEdit;

class TfrmInstalacjeNFZ : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmInstalacjeNFZ(QWidget* parent = nullptr);
    ~TfrmInstalacjeNFZ() override;
    void CheckClose() override;
    void SaveFormMemory() override;
    TdmInstalacjeNFZ* Module() const { return dm_.get(); }

protected:
    void ActionListQelTestForm() override;

private:
    bool JestInstalacja() const;
    void Szukaj();
    void Usun();
    void ZDanychSystemu();
    void PodlaczDoDanych();
    void WybierzFirme(TQelDBButtonedEdit* edit, const char* opis);
    void HasloWpisane();
    void PokazHaslo();

    std::unique_ptr<TdmInstalacjeNFZ> dm_;
    QWidget* pola_ = nullptr;
    TQelDBButtonedEdit* wlasciciel_ = nullptr;
    TQelDBButtonedEdit* odbiorca_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    int observer_ = 0;
};

// The installations' window and look-up (the units' window takes the look-up).
void ZarejestrujInstalacjeNFZ();

} // namespace qel
