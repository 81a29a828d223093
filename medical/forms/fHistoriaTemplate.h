#pragma once
// "Dane procedury": the template of the forms that edit one medical-record
// row (Historia). It saves, cancels and deletes the row, edits its
// structured description, and opens its attachments and its PACS picture;
// a subclass adds its own fields and, when it shows a print button, sets
// Drukowanie. The row's data module is the caller's (the session object's)
// or the form's own.
#include "EdytorMemo.h"
#include "QelForms.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;

namespace qel {

class TdmHistoria;
class TobjDaneWizyty;
class TMemoAkcjaQt;
class TMemoPopupMenu;
class TQelDBComboBox;
class TStronyMemo;

// --- shared by the record forms and the office's procedures page
// What the program tells the record forms: the files of this workstation
// naming the PACS definitions and the DICOM description (system.ini
// [PROGRAM] PACS and DICOM) and the user's confirm-cancel setting.
struct UstawieniaProcedur {
    std::string PlikPACS;
    std::string PlikDICOM;
    bool PotwierdzAnulowanie = false;
};
UstawieniaProcedur& UstawieniaProcedurStanowiska();

// Opens the attachments of a record ("TfrmZalacznikiRozne", modal) with
// the set key, the record key, whether editing is allowed and, when given,
// the received image files; the form hands the set key back in its
// property "KluczDokumentu" and the record follows it.
void OtworzZalacznikiHistorii(TdmHistoria& historia, QWidget* master, TQelOpenDataObject* obiekt, bool edycja,
                              const std::string& plikiDICOM = {});
// Shows the PACS picture of the current record by its kind; `altrs` false
// leaves an ALTRS record alone.
void PokazZdjecieHistorii(TdmHistoria& historia, const TQelParamList& definicje, bool altrs);

class TfrmHistoriaTemplate : public TqelEditForm {
    Q_OBJECT
    Q_PROPERTY(bool Drukowanie READ Drukowanie WRITE SetDrukowanie)
public:
    explicit TfrmHistoriaTemplate(QWidget* parent = nullptr);
    ~TfrmHistoriaTemplate() override;

    void Install() override;
    void CheckClose() override;

    // Points the template at a history module; `wlasny`: the form frees it
    // and closes it when its memory is stored.
    void UstawHistorie(TdmHistoria* historia, bool wlasny);
    TdmHistoria* dmHistoria() const { return FdmHistoria; }
    bool WlasnyModulHistorii() const { return FWlasnyModul; }
    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }

    bool Drukowanie() const { return FDrukowanie; }
    void SetDrukowanie(bool value);
    // The documents database is connected ("Załączniki").
    bool PolaczonaBazaDokumentow = false;
    const TQelParamList& DefinicjePACSForm() const { return definicjePACS_; }

    void SaveFormMemory() override;

    QWidget* pnlProcedura = nullptr;
    QPushButton* btnZalaczniki = nullptr;
    QPushButton* btnPACS = nullptr;
    QLabel* lbTypPACS = nullptr;
    TQelDBComboBox* cbTypPACS = nullptr;
    QTabWidget* pcOpis = nullptr;
    TQelMemoRecordDataSet HistoriaMemoDataSet;
    TQelMemoEditObject& MemoEdit() { return memoEdit_; }

    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actZalaczniki = nullptr;
    TQelAction* actPACS = nullptr;
    TQelAction* actInitProcedura = nullptr;

protected:
    void ActionListQelTestForm() override;
    // The row's form set changed: the editor's pages follow.
    void ZestawZmieniony();
    // Where the subclass puts its own controls (above the description).
    QWidget* Dane() const { return dane_; }

private:
    void UlozPrzyciski();
    void Odlacz();

    TdmHistoria* FdmHistoria = nullptr;
    bool FWlasnyModul = false;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    bool FDrukowanie = false;
    bool pierwsza_ = true;
    TQelParamList definicjePACS_;
    TQelMemoEditObject memoEdit_;
    std::unique_ptr<TStronyMemo> strony_;
    std::unique_ptr<TMemoAkcjaQt> akcjaMemo_;
    TMemoPopupMenu* pmOpis_ = nullptr;
    QWidget* dane_ = nullptr;
    int obserwator_ = 0;
    std::string zestaw_;
};

} // namespace qel
