#pragma once
// "Jednostki organizacyjne": the administrator's full form of a unit on the
// units' template: the general data and settings shown by the unit's group,
// its address, the office, admission-room and ward settings, the PACS,
// DICOM and import-scheme definitions with their templates, and the whole
// settings text. Registered as "TfrmZaklady" in the administrator; the
// other programs keep their own smaller form.
#include "BadaniaJednostki.h"
#include "QelClientDataSet.h"
#include "tmpZaklady.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QFormLayout;
class QWidget;

namespace qel {

class TQelCheckListBox;
class TQelDBButtonedEdit;
class TQelDBComboBox;
class TQelDBGrid;
class TQelDBMemo;
class TdmOsoby;
class TtrSeekKodTeryt;
class TdmProcedury;

class TfrmZakladyAdministratora : public TfrmZakladyTemplate {
    Q_OBJECT
public:
    explicit TfrmZakladyAdministratora(QWidget* parent = nullptr);
    ~TfrmZakladyAdministratora() override;

    void Install() override;
    void SaveFormMemory() override;

protected:
    void ActionListQelTestForm() override;

private:
    // The unit and its settings record put into edit.
    void DoEdycji();
    void Wstepnie(const char* pole, const std::vector<std::string>& szablon);
    void Wyczysc(const char* pole);
    void WybierzInstalacje();
    void OtworzInstalacje();
    void WybierzFirme();
    void PokazWgGrupy(const std::string& grupa);
    void PodlaczUstawienia();
    void WybierzKodTeryt();
    void DolaczProcedure();
    void OdlaczProcedure();
    // The procedure chosen in the list opened in its dictionary.
    void OtworzProcedure();
    void DolaczPracownika();
    void OdlaczPracownika();
    void OdlaczUstawienia();
    // The unit's laboratory tests: read into the list, written back from it.
    void CzytajBadania();
    void ZapiszBadania();
    void DomyslneBadania();

    // The rows of the general page shown only for some groups.
    std::vector<std::pair<QWidget*, std::string>> wierszeGrup_;
    std::map<std::string, QWidget*> strony_;
    QFormLayout* ogolna_ = nullptr;
    TQelDBButtonedEdit* instalacja_ = nullptr;
    TQelDBButtonedEdit* firma_ = nullptr;
    TQelDBComboBox* rejestrFaktur_ = nullptr;
    TQelDBButtonedEdit* teryt_ = nullptr;
    FormRef<TtrSeekKodTeryt> trSeekKodTeryt;
    TQelDBComboBox* typ_ = nullptr;
    std::string grupaTypu_ = "?";   // the group the type chooser shows
    // Each control bound to the unit or its settings record (null: unbound).
    std::vector<std::function<void(TdmZaklady*)>> wiazania_;
    TdmZaklady* podlaczony_ = nullptr;
    TQelClientDataSet::DataTestEvent poprzedniTest_;
    // The unit's staff, read again when another unit is shown.
    std::unique_ptr<TdmOsoby> osoby_;
    std::unique_ptr<TdmProcedury> procedury_;
    TQelDBGrid* wykonywane_ = nullptr;
    TQelDBGrid* pracownicy_ = nullptr;
    std::int64_t kluczPracownikow_ = -1;
    TQelCheckListBox* badania_ = nullptr;
    BadaniaLaboratoriumInstalacji badaniaLab_;
};

void ZarejestrujZakladyAdministratora();

} // namespace qel
