#pragma once
// The register of medical documentation handed out to a patient (or on the
// patient's behalf): the rows of the patient module's current patient, a new
// handing-out with the usual defaults, save, cancel and delete. The form keeps
// no data of its own; the patient module is lent by the opener.
#include "QelForms.h"

#include <functional>

class QLabel;
class QMenu;

namespace qel {

class TdmPacjenci;
class TQelClientDataSet;
class TQelAction;
class TQelDBGrid;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBMemo;
class TQelDBEdit;
class TQelDBCheckBox;

class TfrmWydanieDokumentacji : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmWydanieDokumentacji(QWidget* parent = nullptr);
    ~TfrmWydanieDokumentacji() override;

    // The patient module: set by the opener, or lent through the parameter
    // object under "dmPacjenci".
    TdmPacjenci* FdmPacjenci = nullptr;

    void Install() override;
    void CheckClose() override;

    TQelAction* actNowe = nullptr;
    TQelAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelAction* actUsun = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;

    QLabel* lblPacjent = nullptr;
    TQelDBGrid* Grid = nullptr;
    QWidget* PanelEdycji = nullptr;
    QMenu* MenuWydania = nullptr;

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Edycja() const;
    void Podlacz();
    void Odlacz();

    std::function<void(TQelClientDataSet*)> wiazania_;
    int observer_ = 0;
    bool podlaczony_ = false;
};

} // namespace qel
