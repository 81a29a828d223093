#pragma once
// Drugs given from a unit's drug kit: each administration is a medical-record
// row (kind "L", or an operation that carries drug items) and its drugs are
// items of the kit's internal issue document of that day. The cost of the
// record (KOSZT) follows the issue values of its items in the same
// transaction as each item's save or delete. No Qt here: the drug
// administration forms show what this object keeps, call its operations and
// fill its batch choice with the stock look-up.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelOpenData.h"
#include "WyborStanu.h"
#include "oMagazynu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmHistoria;
class TdmSystem;
class TobjDaneWizyty;
class TobjFinanse;
class TQelParamList;
class TQelSqlProvider;

struct KontekstFarmakoterapii {
    // The program's processed periods: whether the month of the year is
    // still open for the section (the kit's unit key); null: always open.
    std::function<bool(int month, int year, const std::string& section)> OkresOtwarty;
    // The logged-in user's person key (who administers by default).
    std::int64_t Uzytkownik = 0;
    const TQelParamList* Formats = nullptr;
    const TQelParamList* Params = nullptr;
};

// The form states of the drug administration and of its warehouse base.
struct StanyFarmakoterapii {
    bool JESTPACJENT = false, JESTWIZYTA = false, ANULOWANA = false, WIZYTADOSTEPNA = true;
    bool EDYCJAPOBYTU = false, EDYCJAPODANIA = false, EDYCJAPODANIAMAGAZYNU = false;
    bool JESTPODANIELEKOW = false, BIEZACEPODANIELEKOW = false, BIEZACAPOZYCJAPODANIALEKOW = false;
    bool APTECZKADOZAPISU = false, APTECZKAZADEKRETOWANA = false, PHARMINDEX = false;
    bool JESTOBROTMAGAZYNU = false, JESTPOZYCJAOBROTU = false, NOWAPOZYCJAOBROTU = false;
    bool EDYCJAOBROTMAGAZYNU = false, EDYCJAPOZYCJAOBROTU = false, EDYCJAMAGAZYNU = false, EDYCJASTANU = false;
};

// "^" for the group separator (character 29) a scanner types.
std::string ZnakGrupyKodu(std::string tekst);

// What a scanned package gave: the EAN and, from a GS1 or PPN code, the batch.
struct KodPodania {
    std::string EAN;
    std::string Seria;
};
// 13 or 14 digits are the EAN as they are; any other text must read as a
// whole GS1 or PPN package code ("Nie rozpoznano kodu").
KodPodania OdczytajKodPodania(const std::string& tekst);

// A ward administration must lie within the ward stay: not before the day
// of admission, not on a day after the discharge (when discharged).
void SprawdzDatePodaniaNaOddziale(TDateTime data, TDateTime przyjecie, TDateTime wypis);

class Farmakoterapia {
public:
    // operacji: the operating-room variant, whose administration record is
    // the operation record of the visit object's own history module.
    Farmakoterapia(TobjFinanse& finanse, TobjMagazynu& magazyn, KontekstFarmakoterapii kontekst, bool operacji);
    ~Farmakoterapia();
    Farmakoterapia(const Farmakoterapia&) = delete;
    Farmakoterapia& operator=(const Farmakoterapia&) = delete;

    TobjDaneWizyty& objDaneWizyty() const { return wizyta_; }
    TobjMagazynu& objMagazynu() const { return magazyn_; }
    TdmDokumentyMagazynowe& Dokumenty() const { return magazyn_.dmDokumentyMagazynowe(); }
    // The batch choice of "Nowa", of the drug field and of the office's drug
    // choice: the form opens the stock look-up with the arguments; null
    // refuses with "Brak wyboru stanu magazynowego".
    WyborStanu WyborStanow;
    TQelOpenDataObject ObjFarmakoterapii;
    TdmHistoria& dmHistoria() const { return *own_; }
    TdmHistoria& dmHistoriaFarmakoterapii() const { return *historia_; }
    bool Operacji() const { return operacji_; }

    std::int64_t Podajacy = 0;
    TDateTime DataPodania() const { return dataPodania_; }
    void SetDataPodania(TDateTime dzien);
    std::int64_t Magazyn() const { return magazyn_.Magazyn(); }
    void SetMagazyn(std::int64_t zaklad);
    bool OtwartyMiesiac() const { return otwartyMiesiac_; }
    bool JestDekretacja() const { return jestDekretacja_; }
    // "H" the administrations lead, "P" the items lead, empty none.
    std::string KierunekSynchronizacji;
    // What the last scanned package gave.
    KodPodania KodSkanowany;

    // The visit object's part of the install: the kit, the day, the person,
    // the history module in use, then the lists opened.
    void Install();
    bool EdycjaPobytu() const;
    void UstawHistorieFarmakoterapii();
    void OtwarcieFarmakoterapii();
    void ZamkniecieFarmakoterapii();
    void DomyslneWarunki();
    // On a record change of either list.
    void Synchronizacja(const std::string& kierunek);

    // The day's issue document of the kit made current, created when missing.
    void DokumentFarmakoterapii(std::int64_t zaklad, TDateTime data);
    void NowePodanie(TDateTime data);
    void DodajKosztPodania(bool zapisz, const Decimal& kwota);
    // The administration saved (the ward's date checks first).
    void ZapiszPodanie();

    StanyFarmakoterapii Stany() const;
    // "Miesiąc apteczki jest zamknięty", "Dokument apteczki jest zadekretowany" or empty.
    std::string TekstStatusu() const;

    // --- the operating-room variant
    std::int64_t KluczOperacji() const;
    TDateTime DataOperacji() const;
    // The day and the kit follow the operation record as it is now.
    void ZmianaOperacji();
    // The kit of the operation: APTECZKA when set, else the visit's unit.
    std::int64_t ApteczkaOperacji() const;
    // The chosen unit becomes the operation's kit when it keeps a drug kit
    // for operations; raises "<name> - nie obsługuje apteczki dla operacji".
    void WyborApteczki(std::int64_t zaklad);
    void WyczyscApteczke();
    // "Nowa": the change test, then the stock look-up; its choice makes an item.
    void NowaPozycja();
    // The drug field's choose button: only the batch of the inserted item.
    void ZmianaPartii();
    // The chosen batch into the item (a new item of the day's document first
    // when none is being inserted).
    void StanWybrany(const WybranyStan& stan, bool nowaPozycja);
    // A scanned package: the kit's batches of it valid on the operation's
    // day, the first taken and saved at once.
    void KodWpisany(const std::string& tekst);
    // "Zapisz", "Anuluj", "Usuń" of an item: the item and KOSZT in one
    // transaction; a failure leaves neither.
    void ZapiszPozycje();
    void AnulujPozycje();
    void UsunPozycje();

    // --- the office variant
    // The visit guard of an item change (before editing; with
    // wykonajAfterPost before a deletion); also asked before a new
    // administration and a new item.
    void TestWizytyDozodoru(bool wykonajAfterPost);
    // The items' hooks bound to the visit guard: edit and delete asked
    // first, a posted item stamped for NFZ.
    void PodlaczStrazDozodoru();
    // The administration saved or deleted in a transaction.
    void ZapiszPodanieWTransakcji();
    void UsunPodanie();
    // The office's kit: the visit's office ("Dozodor"), else its unit.
    std::int64_t ApteczkaDozodoru() const;
    // The drug choice from the office's kit: with nowaPozycja several marked
    // batches make saved items at once, one batch a new item left for the
    // user; without it the chosen batch goes on the item being inserted.
    void WyborLekowDozodoru(bool nowaPozycja);
    // One batch: a new item of the administration's day document (when
    // nowaPozycja) or the current one gets the batch and one dose.
    void StanWybranyDozodoru(const WybranyStan& stan, bool nowaPozycja);
    // The marked batches, one item of one dose each, the issue document and
    // the administration's summed cost in one transaction: all or nothing.
    void StanyZaznaczoneDozodoru(const std::vector<WybranyStan>& zaznaczone);

private:
    void OcenaApteczki();
    void ZmianaTestu(bool usuwanie);
    TQelClientDataSet& Podanie() const;
    void KosztWPamieci(const Variant& koszt);
    void PoNieudanymZapisie(const Variant& koszt);
    void Wybierz(const ArgumentyStanow& argumenty, const std::function<void(const std::vector<WybranyStan>&)>& wynik);
    void UstawPozycje(const WybranyStan& stan);

    TobjFinanse& finanse_;
    TobjDaneWizyty& wizyta_;
    TobjMagazynu& magazyn_;
    TdmSystem& system_;
    KontekstFarmakoterapii kontekst_;
    bool operacji_;
    std::unique_ptr<TdmHistoria> own_;
    TdmHistoria* historia_ = nullptr;
    std::unique_ptr<ModulNazwany<TdmHistoria>> nazwaHistorii_;
    std::unique_ptr<TQelClientDataSet> query_;
    TQelSqlProvider* provider_ = nullptr;
    TDateTime dataPodania_ = 0;
    bool otwartyMiesiac_ = false, jestDekretacja_ = false;
    bool zmianaWarunkow_ = false, synchronizacja_ = false;
};

} // namespace qel
