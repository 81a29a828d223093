#pragma once
// "Procedury wykonane w gabinecie": the procedures done in a treatment or
// diagnostic room, docked beside the room's visit. The office's procedures
// page with the order the visit carries out above its list ("Opis zlecenia",
// "Procedury do wykonania"), its record pages ("Dane podstawowe", "Opis
// ekspozycji", "Dane szczepionki", "Uwagi / opis procedury"), recording from
// the order and from the vaccination card, and an item list added whole or
// not at all. No procedures of other units joined to the settlement. With
// imaging-system definitions the panel "PACS" registers a study and sends or
// approves its description, and finds a study by the look-up "Badania
// PACS", whose choice becomes the current visit and record. Registered under the office form's class name
// for this program only.
#include "BadaniePACS.h"
#include "fProceduryDozodoru.h"
#include "sBadaniaPACS.h"

#include <cstdint>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QTabWidget;

namespace qel {
class TdmZlecenia;
}

namespace qel::zuzuzed {

class TfrmProceduryDozodoru : public qel::TfrmProceduryDozodoru {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Procedury wykonane w gabinecie";

    explicit TfrmProceduryDozodoru(QWidget* parent = nullptr);
    ~TfrmProceduryDozodoru() override;

    void Install() override;
    // Rights read under the room's group on every room choice ("D":
    // DIAGNOSTYKA, any other ZUZUZED), then the room's other settings.
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;
    // "Opis ekspozycji" only for a room of unit type "T".
    void UstawieniaInne();
    // Releases the vaccination card.
    void ZamknijFormatki();

    TQelDBAction* actZeZlecenia = nullptr;
    TQelAction* actKartaSzczepien = nullptr;
    TQelAction* actPACSRejestruj = nullptr;
    TQelAction* actPACSWyslij = nullptr;
    TQelAction* actPACSZatwierdz = nullptr;
    TQelAction* actPACSSzukaj = nullptr;
    // The record's imaging-system type may be changed only while its study
    // is new; the rest of the record follows the office's actCanEdit.
    TQelAction* actPACSCanEdit = nullptr;

protected:
    void ActionListQelTestForm() override;
    void Oferuj(TQelAction* akcja, bool value) override;
    void NowaProceduraUtworzona(bool zSymbolu) override;
    void DodajListe(const std::string& lista) override;

private:
    void UtworzStronyZlecenia();
    void UtworzStronyRekordu();
    void UtworzAkcjePokoju();
    // Registering a study, sending and approving its description.
    void UtworzAkcjePACS();
    // "Szukaj": the studies look-up, kept for later; the chosen study's
    // visit made current through the main window, then its record.
    void SzukajBadania();
    // The order's items, or the order row itself when it has none but names
    // a procedure.
    void WykazDoWykonania();
    TdmZlecenia* Zlecenie() const;

    QLabel* lbPacjent_ = nullptr;
    QLabel* lbPesel_ = nullptr;
    QTabWidget* stronyZlecenia_ = nullptr;
    QTabWidget* stronyRekordu_ = nullptr;
    TQelDBGrid* grWykaz_ = nullptr;
    QWidget* stronaEkspozycji_ = nullptr;
    QWidget* stronaSzczepionki_ = nullptr;
    FormRef<TqelForm> FKartaSzczepien;
    std::vector<std::pair<TQelClientDataSet*, int>> obserwatorzy_;
    // The order whose items are read, the record they were moved to, and a
    // reading under way.
    std::int64_t zlecenieWykazu_ = -1;
    std::int64_t historiaWykazu_ = -1;
    bool odswiezanie_ = false;
    bool wykazZlecenia_ = false;
    std::vector<TQelAction*> akcjePACS_;
    QWidget* pnlPACS_ = nullptr;
    hl7::BiezacyPACS biezacyPACS_;
    FormRef<TskBadaniaPACS> skBadaniaPACS_;
};

} // namespace qel::zuzuzed
