#pragma once
// The VAT register of an accounting document: one register record per
// version (0 the document's own, 1, 2, ... its corrections) and its items,
// one per VAT period, rate, settlement kind, tax-office code and VAT-return
// line. The document module owns one and runs its writing operations inside
// its own transaction; the module opens none of its own.
#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "QelDates.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TdmDokumentyKsiegowe;
class TQelOpenDataObject;
class TQelParamList;
class TRoczneDaneFinansowe;
struct TKontekstPol;

// What the VAT re-posting dialog was answered with: the first target
// period, the number of months (or years) or the net amount a month (the
// one-off net amount), the kind (0 following months, 1 following years, 2 a
// one-off amount) and, for the one-off kind, whether the amount stays in
// the item's own month as well.
struct TParametryPrzeksiegowaniaVat {
    int Rok = 0, Miesiac = 0;
    int IloscMiesiecy = 0;
    Decimal Netto{0, 2};
    int Rodzaj = 0;
    bool WskaznikWyksiegowania = false;
};
// The answers of the last confirmed dialog, kept for the program's life.
TParametryPrzeksiegowaniaVat& ParametryPrzeksiegowaniaVat();
// The dialog's checks over what was typed for an item of that VAT period;
// empty when they pass, else the first failing one's message.
std::string SprawdzPrzeksiegowanieVat(const TParametryPrzeksiegowaniaVat& p, int rokPozycji, int miesiacPozycji);

namespace KomunikatyPrzeksiegowaniaVat {
inline constexpr const char* DoTylu = "Przeksięgowanie do tyłu nie jest możliwe";
inline constexpr const char* BrakKwotyJednorazowej = "Brak kwoty jednorazowego księgowania";
inline constexpr const char* Ujemne = "Ujemne wartości nie są dopuszczalne";
inline constexpr const char* AlboAlbo = "Podajemy albo ilość miesięcy albo kwotę netto w miesiącu";
inline constexpr const char* BrakIlosci = "Brak ilości miesięcy lub kwoty netto w miesiącu";
inline constexpr const char* BezNetto = "Pozycja rejestru VAT bez kwoty netto nie może być przeksięgowana";
inline constexpr const char* Korekta = "Korekty VAT nie można rozłożyć na kolejne okresy";
} // namespace KomunikatyPrzeksiegowaniaVat

class TdmRejestryVAT {
public:
    // parametry: the program parameters the items' texts come from (the
    // yearly "<year>:ProcentyVat" rate texts, "RozliczenieVat",
    // "VatDlaUrzedu", "Miesiace"); null: those texts stay empty.
    explicit TdmRejestryVAT(TdmSystem& system, const std::string& formatDaty = "dd.mm.yyyy",
                            const TQelParamList* parametry = nullptr);
    ~TdmRejestryVAT();
    TdmRejestryVAT(const TdmRejestryVAT&) = delete;
    TdmRejestryVAT& operator=(const TdmRejestryVAT&) = delete;

    TQelClientDataSet RejestryVAT;
    TQelClientDataSet PozycjeRejestruVAT;

    // The owner; its financial entity is taken into Podmiot.
    void SetDmDokumentyKsiegowe(TdmDokumentyKsiegowe* modul, std::int64_t podmiot);
    TdmDokumentyKsiegowe* DmDokumentyKsiegowe() const { return dokumenty_; }
    std::int64_t Podmiot = 0;

    // Opens the version of the document, making it when missing: saved and
    // applied at once when zapiszNowy, else left pending.
    void RejestryVatOtworz(std::int64_t dokument, int wersja, int rok, int miesiac, TDateTime dataRej,
                           bool zapiszNowy);
    // Opens the register with that key and its items; makes nothing.
    void RejestryVatOtworz(std::int64_t klucz);
    // A new version reversing the latest one in the correction's month; its key.
    std::int64_t KorektaRejestru(std::int64_t dokument, int rok, int miesiac, TDateTime dataRej);
    void AktualizujDate(TDateTime dataRej);
    // Adds one VAT line to its item (not yet applied to the database).
    void DoRejestruVAT(int rok, int miesiac, int rokStawki, const std::string& stawka,
                       const std::string& rozliczenie, const std::string& dlaUrzedu, const std::string& wierszVat7,
                       const Decimal& netto, const Decimal& vat, const Decimal& brutto, const Decimal& procVatKoszty,
                       const Decimal& vatKoszty);
    // Gives the items the settlement kind (every item when zawsze) and
    // recomputes their VAT to costs with the cost share in percent.
    void UzgodnijRozliczenie(const std::string& rozliczenie, bool zawsze, const Decimal& procentKosztow);
    // Saves the register and its items; the items move to the VAT period when
    // it differs from the one last applied.
    void RejestryVatZapisz(int rokVat, int miesiacVat, TDateTime dataRej);
    void RejestryVatAnuluj();
    void RejestryVatUsun();
    void RejestryVatWyczysc();
    void UsunPozycjeRejestru();

    // Turns the current item into booking lines by the items of the owner's
    // (the correction document's) definition, in their booking data;
    // oryginal is positioned on the document the register belongs to. Runs
    // inside the caller's write transaction (refused outside one).
    void DekretujPozycjeRejestru(TdmDokumentyKsiegowe& oryginal);
    // Moves the VAT of the current item to later periods by new items of the
    // same version, appended after the highest number and written at once;
    // the item itself stays as it is.
    void PrzeksiegujVatDoPrzodu(const TParametryPrzeksiegowaniaVat& parametry = ParametryPrzeksiegowaniaVat());

    // ---- VAT lists and statement rows (WykazyRejestrowVat.cpp). The
    // filter panel's values are bound; "order" must be a list of columns; a
    // key filter keeps only the saved condition besides the entity. A list
    // without a condition stays closed.
    // The documents with their register items and balances.
    TQelClientDataSet WykazDokumentowRejestrow;
    void WykazDokumentowRejestrowOtworz(TQelOpenDataObject& filtr);
    // The documents with their invoice lines ("S" sales, "Z" purchase
    // statements by "SprzedazZakup").
    TQelClientDataSet WykazDokumentowVat;
    void WykazDokumentowVatOtworz(TQelOpenDataObject& filtr);
    // The statement rows, in memory: from the current row of
    // WykazDokumentowVat to its end, one row per document (per settlement
    // kind of a purchase's lines), amounts by rate and the return's
    // columns; left on its first row.
    TQelClientDataSet DokumentyVat;
    void UtworzDokumentyVat(TRoczneDaneFinansowe* roczne);
    // Opens a list narrowed by a saved condition (checked first, in a
    // read-only transaction); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;

    int OstatnieLp() const { return ostatnieLp_; }
    int RokVat() const { return rokVat_; }
    int MiesiacVat() const { return miesiacVat_; }

    // The VAT to costs of an item of that settlement kind and VAT.
    static Decimal VatDoKosztow(const std::string& rozliczenie, const Decimal& vat, const Decimal& procent);

private:
    void OtworzPozycje(std::int64_t rejestr);
    void OstatniaPozycja();
    void Zablokuj(std::int64_t rejestr);
    void NumerujNowe();
    void UstawWykazy();
    // The balance of the statement list's last document (KLUCZ, FIRMA,
    // PACJENT, ROK).
    struct {
        std::array<std::int64_t, 4> klucz{-1, -1, -1, -1};
        Decimal winien{0, 2}, ma{0, 2};
        std::string rozliczone;
        std::int64_t ilosc = 0;
    } saldoWykazuVat_;
    void OtworzWykaz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                     TQelOpenDataObject& filtr);

    TdmSystem& system_;
    TdmDokumentyKsiegowe* dokumenty_ = nullptr;
    TQelSqlProvider* pRejestry_ = nullptr;
    TQelSqlProvider* pPozycje_ = nullptr;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    std::unique_ptr<TKontekstPol> kontekstPol_;
    int ostatnieLp_ = 0, rokVat_ = 0, miesiacVat_ = 0;
};

} // namespace qel
