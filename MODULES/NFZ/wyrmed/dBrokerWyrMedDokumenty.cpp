// The two documents NFZ receives of a device order: the order itself and
// the cancellation of one NFZ has registered, built from the current version
// through their bindings, checked with fixed messages in a fixed order,
// written as one exact text and signed (XAdES) with the logged-in user's
// stored certificate or through the signature dialog.
#include "dBrokerWyrMed.h"
#include "QelFieldValues.h"

#include "BrokerNFZ.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelZrzuty.h"
#include "RachunekREF.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dRuchSzpitalny.h"
#include "dXMLSecure.h"
#include "dokument_anulowania_zlecenia_v21.h"
#include "dokument_zlecenia_v21.h"
#include "oDaneWizyty.h"

#include <array>

namespace qel {

namespace {

// These texts are what the caller sees when a document is refused. The first two concern the
// person whose number goes into the document, the third the person open in the visit, and the last
// covers every signing failure.
const char* const kBrakOsoby = "Brak danych osoby wystawiającej zlecenie";
const char* const kBrakNpwzOsoby = "Brak NPWZ lub typu personelu dla osoby wystawiającej zlecenie";
const char* const kBrakNpwzKontekstu = "Brak numeru prawa wykonywania zawodu lub typu personelu";
const char* const kBrakPodpisu = "Brak/błąd podpisu";

// Being marked noreturn, it lets callers treat the code after a refusal as reached only with valid
// data. The exception leaves a half-built tree in xml_, which the next builder clears before it
// starts.
[[noreturn]] void Odmowa(const std::string& tekst) { throw Error(tekst); }

std::int32_t Int32(std::int64_t v) { return static_cast<std::int32_t>(v); }

} // namespace

// What the documents take of the own firm and the program variables.
struct TdmBrokerWyrMed::DaneFirmyZpo {
    // The first three come from two places: ow and instalacja from the program variables,
    // kodSwiadcz from the firm's row. FirmaDokumentu guarantees that these three and regon are not
    // empty; the name and the address fields may be.
    std::string ow, kodSwiadcz, instalacja, regon, nazwa;
    std::string miejscowosc, kodPocztowy, ulica, dom, lokal;
};

// Looks first at the list handed in through the context, then at the running program. The
// function-local static gives callers a reference that stays valid even when neither exists, and
// reads from it yield the callers' defaults.
const TQelParamList& TdmBrokerWyrMed::Zmienne() const
{
    if (context_.Variables)
        return *context_.Variables;
    if (TQelProgram* program = TQelProgram::Current())
        return program->ProgramVariables(0);
    static const TQelParamList empty;
    return empty;
}

// Follows the same order as Zmienne: the context's list, then the program's, then a shared empty
// one.
const TQelParamList& TdmBrokerWyrMed::Ini() const
{
    if (context_.Ini)
        return *context_.Ini;
    if (TQelProgram* program = TQelProgram::Current())
        return program->IniFile();
    static const TQelParamList empty;
    return empty;
}

// ---- the ordering person ------------------------------------------------------

void TdmBrokerWyrMed::SetobjDaneWizyty(TobjDaneWizyty* Value)
{
    // All values of the previous orderer are cleared before anything can be refused, so a failed
    // call cannot leave an earlier person's number behind. The visit itself stays assigned even
    // when a refusal follows.
    objDaneWizyty = Value;
    FUbezpieczenie = nullptr;
    FLekarz = 0;
    FLekImie.clear();
    FLekNazwisko.clear();
    FLekPrawo.clear();
    FLekTypPersonelu.clear();
    // Passing null is the way to detach the visit; it ends here with everything reset and raises
    // no error.
    if (!Value)
        return;
    // The kind of visit decides where both the insurance record and the orderer come from. Only
    // "P" and "S" can supply an orderer; any other kind leaves FLekarz at 0 and is refused below.
    const std::string rodzaj = Value->FRodzajObiektu;
    if (rodzaj == "P") {
        auto* ruch = Value->GetQelObjectAs<TdmRuchPrzychodni>("dmRuchPrzychodni");
        if (!ruch)
            Odmowa(kBrakOsoby);
        // Only a pointer is kept, so the visit's module has to outlive its use in
        // TekstDokumentuZlecenia, which reads this record much later.
        FUbezpieczenie = &ruch->RuchPrzychodni;
        FLekarz = ruch->RuchPrzychodni.Active() ? FieldInt(ruch->RuchPrzychodni, "PRZ_OSOBA") : 0;
    } else {
        FUbezpieczenie = &Value->dmPobyty().Pobyty;
        if (rodzaj == "S") {
            // On an "S" visit a user of group "L" is the orderer in person; for any other group
            // the orderer is the LEKARZ of the ward record. The context's callbacks take
            // precedence over the running program, and with neither the group is empty.
            const std::string grupa = context_.GrupaUzytkownika ? context_.GrupaUzytkownika()
                                      : TQelProgram::Current() ? TQelProgram::Current()->UserGroup()
                                                               : std::string();
            if (grupa == "L") {
                FLekarz = context_.Uzytkownik ? context_.Uzytkownik()
                          : TQelProgram::Current() ? TQelProgram::Current()->UserKey()
                                                   : 0;
            } else if (auto* nazwany = Value->GetQelObjectAs<ModulNazwany<TdmRuchSzpitalny>>("dmRuchSzpitalny")) {
                TQelClientDataSet& oddzial = nazwany->modul->RuchOddzialowy;
                // A closed or empty dataset gives 0, which turns into the refusal below instead of
                // a read from a row that does not exist.
                FLekarz = oddzial.Active() && !oddzial.IsEmpty() ? FieldInt(oddzial, "LEKARZ") : 0;
            }
        }
    }
    // Negative keys are normalised to 0 as well, so after a refusal here FLekarz never holds an
    // unusable key.
    if (FLekarz <= 0) {
        FLekarz = 0;
        Odmowa(kBrakOsoby);
    }
    query_.QuickExecSQL(std::vector<std::string>{"SELECT * FROM Osoby", "WHERE klucz = :klucz"}, std::string(),
                        {Variant(FLekarz)});
    // A key with no row in Osoby raises nothing at this point: the fields remain empty and the
    // check after Close refuses the person.
    if (!query_.IsEmpty()) {
        FLekImie = FieldText(query_, "IMIE");
        FLekNazwisko = FieldText(query_, "NAZWISKO");
        FLekPrawo = FieldText(query_, "SYMBOL");
        FLekTypPersonelu = FieldText(query_, "TYP_PERSONELU");
    }
    query_.Close();
    // The number and the personnel type are both written into each document, so a person lacking
    // either is stopped here. Name and surname are not required.
    if (FLekPrawo.empty() || FLekTypPersonelu.empty())
        Odmowa(kBrakNpwzOsoby);
}

// ---- value forms --------------------------------------------------------------

int TdmBrokerWyrMed::KodRodzajuDokumentu(const std::string& Tytul, const std::string& Typ, const std::string& RodzajE)
{
    // One row of the table: a title, a type that may be left open, and the code to return.
    struct Wiersz {
        const char* tytul;
        const char* typ;   // nullptr: any
        int kod;
    };
    // The first matching row wins, so a row with a fixed type must stand before the open row of
    // the same title. "CU" with "B" gives 76 and "CU" with any other type gives 66; with the two
    // rows swapped, 76 could never be returned.
    static const Wiersz wiersze[] = {
        {"U", "K", 1},   {"U", "R", 58},  {"U", "U", 59},  {"U", "M", 60},   {"U", "G", 61},  {"U", "S", 62},
        {"U", "N", 2},   {"UE", "Z", 4},  {"UE", "C", 21}, {"N", nullptr, 3}, {"I", nullptr, 28},
        {"AL", nullptr, 29}, {"NA", nullptr, 30}, {"PS", nullptr, 31}, {"ZA", nullptr, 32}, {"RP", nullptr, 33},
        {"UC", nullptr, 43}, {"CH", nullptr, 44}, {"EM", nullptr, 45}, {"CU", "B", 76}, {"CU", nullptr, 66},
        {"BU", nullptr, 74}, {"Ia", nullptr, 46}, {"Ib", nullptr, 47}, {"IAU", "B", 77}, {"IAU", nullptr, 70},
        {"IBU", "B", 78}, {"IBU", nullptr, 71},
    };
    // For this pair the code is derived from the position in the list: E106 at index 0 gives 10,
    // E112 at index 5 gives 15, E128 at index 10 gives 20. Inserting or reordering entries would
    // therefore shift the codes of those after them. RodzajE matters only here.
    if (Tytul == "UE" && Typ == "E") {
        static const std::array<const char*, 11> rodzaje = {"E106", "E109", "E110", "E111", "E1118", "E112",
                                                            "E119", "E120", "E121", "E123", "E128"};
        for (std::size_t i = 0; i < rodzaje.size(); ++i)
            if (RodzajE == rodzaje[i])
                return 10 + static_cast<int>(i);
        return 0;
    }
    for (const Wiersz& w : wiersze)
        if (Tytul == w.tytul && (!w.typ || Typ == w.typ))
            return w.kod;
    // Zero means that no row matched the title and type.
    return 0;
}

std::string TdmBrokerWyrMed::DataZpo(TDateTime AData) { return FormatDateTime("yyyy-mm-dd", AData); }

std::string TdmBrokerWyrMed::DataCzasZpo(TDateTime AData)
{
    // Date and time are formatted separately and joined by a literal T, as in 2024-03-05T09:07:00.
    // In this format language "nn" stands for minutes, since "mm" is the month.
    return FormatDateTime("yyyy-mm-dd", AData) + "T" + FormatDateTime("hh:nn:ss", AData);
}

std::string TdmBrokerWyrMed::LiczbaZpo(double AWartosc) { return LiczbaDlaPlatnika(AWartosc, 2); }

std::string TdmBrokerWyrMed::MiesiacZpo(std::int64_t ARok, std::int64_t AMiesiac)
{
    // Only the month is padded: 2024 and 3 give "2024-03", while 12 is left as it is.
    std::string m = IntToStr(AMiesiac);
    if (m.size() < 2)
        m.insert(0, 2 - m.size(), '0');
    return IntToStr(ARok) + "-" + m;
}

// ---- the common start -------------------------------------------------------------

TdmBrokerWyrMed::DaneFirmyZpo TdmBrokerWyrMed::FirmaDokumentu()
{
    // Both documents start from this, so its refusals come before those about the order's own
    // content. It uses the shared query_, so it must not be called while a caller still reads a
    // row from it.
    DaneFirmyZpo f;
    const TQelParamList& zmienne = Zmienne();
    f.ow = zmienne.ReadAsString("Domyslne", "KCh", "");
    f.instalacja = zmienne.ReadAsString("Firma", "InstalacjaRUMDlugi", "");
    // A missing or non-numeric key becomes 0 through StrToIntDef. If no row is found, kodSwiadcz
    // stays empty and the identifier check below refuses the document.
    query_.QuickExecSQL(std::vector<std::string>{"SELECT * FROM Firmy", "WHERE klucz = :klucz"}, std::string(),
                        {Variant(StrToIntDef(zmienne.ReadAsString("Firma", "Klucz", ""), 0))});
    if (!query_.IsEmpty()) {
        f.kodSwiadcz = FieldText(query_, "KOD_SWIADCZ");
        f.regon = FieldText(query_, "REGON14");
        // The 14-digit column is preferred, and the plain REGON is used only when that one is
        // empty.
        if (f.regon.empty())
            f.regon = FieldText(query_, "REGON");
        f.nazwa = FieldText(query_, "NAZWA");
        f.miejscowosc = FieldText(query_, "ADRMIEJSCOWOSC");
        f.kodPocztowy = FieldText(query_, "ADRKODPOCZTOWY");
        f.ulica = FieldText(query_, "ADRULICA");
        f.dom = FieldText(query_, "ADRDOM");
        f.lokal = FieldText(query_, "ADRLOKAL");
    }
    query_.Close();
    // The address is deliberately absent from these checks because the cancellation does not write
    // it; the order checks it on its own.
    if (f.ow.empty() || f.kodSwiadcz.empty() || f.instalacja.empty())
        Odmowa("Brak identyfikatorów firmy w systemie NFZ");
    if (f.regon.empty())
        Odmowa("Brak REGON");
    return f;
}

std::string TdmBrokerWyrMed::NamespaceDokumentu(const char* sciezka) const
{
    // The base comes from the settings and the path from the binding's constant, so the two
    // documents get different namespaces from one configured base.
    return nfzbroker::ReadBrokerNFZSettings(Ini()).EzwmSchemaBase + sciezka;
}

// A template because the two root classes are separate generated types that offer the same
// setters. WyrobyMedyczne must stand on the version being sent, since the document's identifier
// and version number are read from its current row.
template <class Root> void TdmBrokerWyrMed::NaglowekDokumentu(Root& root, const DaneFirmyZpo& firma)
{
    root.SetTypnad("S");
    root.SetOwnad(firma.ow);
    root.SetIdnad(firma.kodSwiadcz);
    root.SetIdinstnad(firma.instalacja);
    root.SetIdtechdokumentu(IntToStr(FieldInt(WyrobyMedyczne, "KLUCZ")));
    root.SetNrwersji(Int32(FieldInt(WyrobyMedyczne, "WERSJA")));
    // The context may supply its own clock, which makes the generation time, and with it the whole
    // text, reproducible.
    root.SetDatagen(DataCzasZpo(context_.Zegar ? context_.Zegar() : Now()));
}

// Looks at the person currently open in the visit's module, not at the FLek fields that are
// written into the documents. Those were checked when the visit was assigned, so the two checks
// cover different sources and one does not replace the other.
void TdmBrokerWyrMed::SprawdzOsobeKontekstu()
{
    if (!objDaneWizyty)
        Odmowa(kBrakNpwzKontekstu);
    TQelClientDataSet& osoby = objDaneWizyty->dmOsoby().Osoby;
    if (!osoby.Active() || osoby.IsEmpty() || FieldText(osoby, "TYP_PERSONELU").empty() || FieldText(osoby, "SYMBOL").empty())
        Odmowa(kBrakNpwzKontekstu);
}

// The tree's text as the payer reads it: libxml2 writes the declaration with
// UTF-8, LF line ends and, the elements being in the document's namespace,
// one default declaration on the root and no empty one.
std::string TdmBrokerWyrMed::TekstDrzewa() const { return xml_->SaveToXML(); }

// ---- the order ----------------------------------------------------------------------

std::string TdmBrokerWyrMed::TekstDokumentuZlecenia()
{
    namespace z = dokument_zlecenia_v21;
    TQelClientDataSet& w = WyrobyMedyczne;
    // Both builders share xml_, so the remains of the previous document, or of one refused
    // halfway, have to go first.
    xml_->Clear();
    const DaneFirmyZpo firma = FirmaDokumentu();
    // Six characters means the code with its dash: "00-950" counts 6 and passes, "00950" counts 5
    // and is refused. Street and flat number are not demanded and are left out below when empty.
    if (Trim(firma.miejscowosc).empty() || CharCount(Trim(firma.kodPocztowy)) != 6 || Trim(firma.dom).empty())
        Odmowa("Brak adresu firmy (miejscowość, kod pocztowy, nr domu)");

    auto* root = xml_->GetDocBinding<z::TXMLDokumentzpo>("dokument-zpo", NamespaceDokumentu(z::kSciezkaNamespace));
    NaglowekDokumentu(*root, firma);
    z::TXMLDokumentzpo_zlecenie* zlecenie = root->GetZlecenie();
    // The number is optional here, because an order not yet registered has none; the cancellation
    // insists on it.
    if (const std::string nr = FieldText(w, "NR_ZLEC_NFZ"); !nr.empty())
        zlecenie->SetNrzlecenianfz(nr);

    auto* miejsce = zlecenie->GetMiejscewystawieniazlecenia();
    miejsce->SetNazwa(firma.nazwa);
    miejsce->SetRegon(firma.regon);
    miejsce->GetSwd()->SetOwnfz(firma.ow);
    miejsce->GetSwd()->SetKodswd(firma.kodSwiadcz);
    auto* adres = miejsce->GetAdres();
    adres->SetKodpoczt(firma.kodPocztowy);
    adres->SetMiejscowosc(firma.miejscowosc);
    if (!firma.ulica.empty())
        adres->SetUlica(firma.ulica);
    adres->SetNrdomu(firma.dom);
    if (!firma.lokal.empty())
        adres->SetNrlokalu(firma.lokal);

    // The patient and the document that identifies him.
    if (!objDaneWizyty)
        Odmowa("Brak Pesel lub innego dokumentu");
    TQelClientDataSet& p = objDaneWizyty->dmPacjenci().Pacjenci;
    std::string typ, id, kraj, nazwaDokumentu;
    // A PESEL takes precedence: when it is filled, the other document's type, number and country
    // are not even read.
    if (const std::string pesel = FieldText(p, "PESEL"); !pesel.empty()) {
        typ = "P";
        id = pesel;
    } else {
        const std::string dowod = FieldText(p, "TYPDOWODU");
        if (dowod == "1" || dowod == "2" || dowod == "3" || dowod == "4") {
            // Types 1, 2, 3 and 4 become D, T, R and I. Any other value leaves typ empty and ends
            // in the refusal below.
            typ = dowod == "1" ? "D" : dowod == "2" ? "T" : dowod == "3" ? "R" : "I";
            id = FieldText(p, "DOWOD");
            // Type 1 carries no country, which is why the country check further down exempts D
            // along with P.
            if (dowod != "1")
                kraj = FieldText(p, "ADRPANSTWO");
            if (dowod == "4") {
                nazwaDokumentu = FieldText(p, "INNE_DOKUMENTY");
                if (nazwaDokumentu.empty())
                    Odmowa("Brak nazwy innego dokumentu");
            }
        }
    }
    // Catches an unknown document type as well as a known type whose number is empty.
    if (id.empty() || typ.empty())
        Odmowa("Brak Pesel lub innego dokumentu");
    if (kraj.empty() && typ != "P" && typ != "D")
        Odmowa("Brak danych o kraju dokumentu");
    const TDateTime urodzenie = FieldDate(p, "DATAURODZENIA");
    // With a PESEL the birth date is neither required nor written; with any other document it is
    // both. A zero date counts as missing.
    if (typ != "P" && urodzenie <= 0)
        Odmowa("Brak daty urodzenia");
    const std::string plec = FieldText(p, "PLEC");
    auto* pacjent = zlecenie->GetPacjent();
    pacjent->SetTypidosoby(typ);
    if (typ == "I")
        pacjent->SetTypidnazwa(nazwaDokumentu);
    if (!kraj.empty())
        pacjent->SetTypidkodkraju(kraj);
    pacjent->SetIdosoby(id);
    pacjent->SetNazwisko(FieldText(p, "NAZWISKO"));
    pacjent->SetImie(FieldText(p, "IMIE"));
    if (typ != "P")
        pacjent->SetDataur(DataZpo(urodzenie));
    // M becomes 1, K becomes 2, N becomes 9, and anything else, including an empty field, becomes
    // 0.
    pacjent->SetPlec(plec == "M" ? "1" : plec == "K" ? "2" : plec == "N" ? "9" : "0");

    // The confirmation of entitlement, from the visit's insurance record.
    if (FUbezpieczenie && FUbezpieczenie->Active() && !FUbezpieczenie->IsEmpty()) {
        TQelClientDataSet& u = *FUbezpieczenie;
        const std::string typDokumentu = FieldText(u, "DOK_UBEZP_TYP_DOKUM");
        // An empty type or "W" means the document carries no confirmation element at all.
        if (!typDokumentu.empty() && typDokumentu != "W") {
            auto* potw = pacjent->GetPotwuprawnien();
            potw->SetTytuluprawn("U");
            // "O" takes the branch of a statement, with a date and who made it; the remaining
            // types describe a document. Dates are written only when above zero, so an unset one
            // leaves no element.
            if (typDokumentu == "O") {
                auto* osw = potw->GetOswiadczenie();
                if (const TDateTime d = FieldDate(u, "DOK_UBEZP_DATA_WYST"); d > 0)
                    osw->SetDataoswiadczenia(DataZpo(d));
                // A statement of type "P" is written as 1, every other as 4.
                osw->SetOsobasklad(FieldText(u, "DOK_UBEZP_OSW_TYP") == "P" ? 1 : 4);
            } else {
                auto* dok = potw->GetDokument();
                // The record's document type is passed as the second argument: title "UE" with
                // type "Z" gives 4, and title "U" with type "K" gives 1.
                dok->SetRodzaj(KodRodzajuDokumentu(FieldText(u, "DOK_UBEZP_TYTUL_UBEZP"), typDokumentu,
                                                   FieldText(u, "DOK_UBEZP_RODZAJ_E")));
                if (const std::string numer = FieldText(u, "DOK_UBEZP_NUMER"); !numer.empty())
                    dok->SetNumer(numer);
                if (const TDateTime d = FieldDate(u, "DOK_UBEZP_DATA_WYST"); d > 0)
                    dok->SetDatawyst(DataZpo(d));
                if (const TDateTime d = FieldDate(u, "DOK_UBEZP_DATA_OD"); d > 0)
                    dok->SetDatawaznod(DataZpo(d));
                if (const TDateTime d = FieldDate(u, "DOK_UBEZP_DATA_DO"); d > 0)
                    dok->SetDatawazndo(DataZpo(d));
                // Type "Z" needs the foreign institution too. State and institution code are
                // compulsory, while the acronym and the CWU identifier are added only when known.
                if (typDokumentu == "Z") {
                    const std::string panstwo = FieldText(u, "DOK_UBEZP_PANSTWO");
                    if (panstwo.empty())
                        Odmowa("Brak danych o państwie cudzoziemca");
                    const std::string kodInst = FieldText(u, "DOK_UBEZP_FIRMA_KOD");
                    if (kodInst.empty())
                        Odmowa("Brak kodu instytucji właściwej na podstawie przepisów o koordynacji");
                    auto* ue = dok->GetDokumentue();
                    ue->SetPanstwo(panstwo);
                    ue->SetKodinst(kodInst);
                    if (const std::string a = FieldText(u, "DOK_UBEZP_FIRMA_AKRONIM"); !a.empty())
                        ue->SetAkronimnazwy(a);
                    if (const std::string c = FieldText(u, "DOK_UBEZP_FIRMA_CWU"); !c.empty())
                        ue->SetIdinstcwu(c);
                }
            }
        }
    }

    // The additional entitlement.
    if (const std::int64_t upraw = FieldInt(w, "ID_UPRAW"); upraw > 0) {
        query_.QuickExecSQL(std::vector<std::string>{"SELECT * FROM UPRAWNIENIA_DODATKOWE", "WHERE klucz = :klucz"},
                            std::string(), {Variant(upraw)});
        // If the referenced entitlement has no row, the whole element is left out without a
        // refusal.
        if (!query_.IsEmpty()) {
            auto* dod = pacjent->GetUprawdod();
            dod->SetUprawdodkod(FieldText(query_, "UPRAWNIENIE_PO"));
            auto* dok = dod->GetUprawdoddok();
            dok->SetRodzajdokumentu(FieldText(query_, "DOK_PO_NAZWA"));
            if (const std::string nr = FieldText(query_, "DOK_PO_NUMER"); !nr.empty())
                dok->SetNrdokumentu(nr);
            if (const TDateTime d = FieldDate(query_, "DOK_PO_DATA_WYST"); d > 0)
                dok->SetDatawystawienia(DataZpo(d));
            // The expiry date and the open-ended flag exclude each other: a set date is written
            // with "N", a missing one is expressed as "T" with no date.
            if (const TDateTime d = FieldDate(query_, "DOK_PO_DATA_DO"); d > 0) {
                dok->SetDatawaznosci(DataZpo(d));
                dok->SetBezterminowy("N");
            } else {
                dok->SetBezterminowy("T");
            }
            if (const std::string npwz = FieldText(query_, "DOK_PO_NPWZ"); !npwz.empty())
                dok->SetNpwz(npwz);
        }
        query_.Close();
    }
    // The element has no content; its presence alone is the statement, so it must not be added for
    // any other value.
    if (FieldText(w, "KOBIETA_W_CIAZY") == "T")
        pacjent->AddChild("kobieta-w-ciazy");

    // What is ordered.
    auto* okreslenie = zlecenie->GetOkresleniewyrobmed();
    // "O" selects spectacles; every other kind is described as a medical product with code,
    // criteria and supply type.
    if (FieldText(w, "RODZAJ") != "O") {
        if (FieldText(w, "W_KOD_PRZEDM").empty() || FieldText(w, "W_NAZWA_PRZEDM").empty())
            Odmowa("Brak wyrobu");
        if (FieldText(w, "W_KOD_MZ").empty())
            Odmowa("Brak kodu MZ wyrobu");
        auto* wyrob = okreslenie->GetWyrobmed();
        wyrob->SetKodmz(FieldText(w, "W_KOD_MZ"));
        wyrob->SetKodprzedm(FieldText(w, "W_KOD_PRZEDM"));
        wyrob->SetNazwaprzedm(FieldText(w, "W_NAZWA_PRZEDM"));
        const bool lewa = FieldText(w, "W_LEWOSTRONNE") == "T";
        const bool prawa = FieldText(w, "W_PRAWOSTRONNE") == "T";
        // Once either side is marked, both flags are written, so left only gives "T" and "N". With
        // neither marked the whole element is omitted.
        if (lewa || prawa) {
            wyrob->GetUmiejscowienie()->SetLewostronne(lewa ? "T" : "N");
            wyrob->GetUmiejscowienie()->SetPrawostronne(prawa ? "T" : "N");
        }
        if (const std::string stomia = FieldText(w, "W_STOMIA_RODZAJ"); !stomia.empty()) {
            // The count is demanded only when a stoma kind is given; a count without a kind is
            // ignored.
            if (FieldInt(w, "W_STOMIA_LICZBA") < 1)
                Odmowa("Nie podano liczby przetok stomii");
            wyrob->GetStomia()->SetRodzaj(stomia);
            wyrob->GetStomia()->SetStomialiczbaprzetok(Int32(FieldInt(w, "W_STOMIA_LICZBA")));
        }
        const std::string zaopatrzenie = FieldText(w, "W_RODZAJ");
        if (zaopatrzenie.empty())
            Odmowa("Nie podano rodzaju zaopatrzenia - miesięczne, pozostałe");
        // "M" means a monthly supply, with quantity, starting month and length. Any other
        // non-empty value is treated as a single quantity taken from W_LB_SZTUK.
        if (zaopatrzenie == "M") {
            if (FieldInt(w, "W_LB_NA_MIES") < 1)
                Odmowa("Nie podano liczby sztuk na miesiąc");
            if (FieldInt(w, "W_OKRES_ROK") == 0 || FieldInt(w, "W_OKRES_MIES") == 0)
                Odmowa("Brak początkowego miesiąca zaopatrzenia");
            // Both ends are allowed, so 1 and 12 pass while 0 and 13 are refused.
            if (FieldInt(w, "W_OKRES_DLUG") < 1 || FieldInt(w, "W_OKRES_DLUG") > 12)
                Odmowa("Brak/błędna długość okresu zaopatrzenia (1-12)");
            auto* m = wyrob->GetRodzajzaopatrzenia()->GetZaopatrzeniecomiesieczne();
            // Everything but "K" is written as "P", an empty field included.
            m->SetSposobordynacji(FieldText(w, "W_ORDYNACJA") == "K" ? "K" : "P");
            m->SetLbsztnamies(Int32(FieldInt(w, "W_LB_NA_MIES")));
            m->SetOkreszaopod(MiesiacZpo(FieldInt(w, "W_OKRES_ROK"), FieldInt(w, "W_OKRES_MIES")));
            m->SetOkreszaopdlug(Int32(FieldInt(w, "W_OKRES_DLUG")));
        } else {
            wyrob->GetRodzajzaopatrzenia()->GetZaopatrzeniepozostale()->SetLbszt(Int32(FieldInt(w, "W_LB_SZTUK")));
        }
        // A product needs at least one criterion; spectacles never reach this check.
        if (!Kryteria.Active() || Kryteria.IsEmpty())
            Odmowa("Brak danych o kryteriach przyznania zaopatrzenia");
        auto* uzasad = wyrob->GetUzasadzaopatrz();
        if (const std::string icd = FieldText(w, "W_ICD10"); !icd.empty())
            uzasad->SetKodicd10(icd);
        if (const std::string info = FieldText(w, "DOD_INFORMACJE"); !info.empty()) {
            // Exactly 1000 characters still pass.
            if (CharCount(info) > 1000)
                Odmowa("Za długie dodatkowe informacje - do 1000 znaków");
            uzasad->SetAttribute("dod-informacje", info);
        }
        // The loop moves the dataset's own cursor and leaves it past the last row, so code that
        // needs a particular criterion afterwards has to position it again.
        for (Kryteria.First(); !Kryteria.Eof(); Kryteria.Next()) {
            auto* k = uzasad->Add();
            k->SetKodkryterium(Kryteria.FieldByName("Kod").AsString());
            k->SetNazwakryterium(Kryteria.FieldByName("Nazwa").AsString());
        }
    } else {
        if (FieldInt(w, "O_ODL_ZRENIC") < 1)
            Odmowa("Brak danych o odległości źrenic");
        auto* okulary = okreslenie->GetOkulary();
        okulary->SetOdleglosczrenic(Int32(FieldInt(w, "O_ODL_ZRENIC")));
        // One row per possible lens: the column prefix, the eye as written in the document, and
        // the wording used in refusals.
        struct Soczewka {
            const char* kolumny;
            const char* oko;
            const char* opis;
        };
        static const Soczewka soczewki[] = {{"OL1_", "L", "pierwszego lewego oka"},
                                            {"OP1_", "P", "pierwszego prawego oka"},
                                            {"OL2_", "L", "drugiego lewego oka"},
                                            {"OP2_", "P", "drugiego prawego oka"}};
        int opisane = 0;
        for (const Soczewka& s : soczewki) {
            const std::string k = s.kolumny;
            // The prefix is joined with the column name, so the third row reads OL2_RODZAJ,
            // OL2_SFERA and so on.
            const std::string rodzaj = w.FieldByName(k + "RODZAJ").AsString();
            // A lens counts as described only when its kind is filled. Otherwise its remaining
            // values are neither checked nor written.
            if (rodzaj.empty())
                continue;
            const double sfera = w.FieldByName(k + "SFERA").AsFloat();
            const double cylinder = w.FieldByName(k + "CYLINDER").AsFloat();
            const std::int64_t os = w.FieldByName(k + "OS").AsInteger();
            const double pryzma = w.FieldByName(k + "PRYZMA").AsFloat();
            // The limits are inclusive: a sphere of -40 passes and -40.25 is refused. All four
            // values are tested before the item is added, and the message names the lens at fault.
            if (sfera < -40 || sfera > 40)
                Odmowa(std::string("Błędna sfera dla ") + s.opis);
            if (cylinder < -30 || cylinder > 30)
                Odmowa(std::string("Błędny cylinder dla ") + s.opis);
            if (os < 0 || os > 180)
                Odmowa(std::string("Błędna oś dla ") + s.opis);
            if (pryzma < 0 || pryzma > 20)
                Odmowa(std::string("Błędna pryzma dla ") + s.opis);
            auto* item = okulary->Add();
            item->SetRodzaj(rodzaj);
            item->SetOko(s.oko);
            item->SetSfera(LiczbaZpo(sfera));
            item->SetCylinder(LiczbaZpo(cylinder));
            item->SetOs(Int32(os));
            item->SetPryzma(LiczbaZpo(pryzma));
            ++opisane;
        }
        // Without this check an order whose four kinds are all empty would go out with only the
        // pupil distance.
        if (opisane == 0)
            Odmowa("Nie opisano żadnej soczewki okularów");
    }

    if (const std::string uzasadnienie = Trim(FieldText(w, "UZASAD_SKROC")); !uzasadnienie.empty())
        zlecenie->GetUzasadskroceniaokruzywalnosci()->SetUzasadnieniemedyczne(uzasadnienie);

    // Placed after the checks of patient and product, so their messages come first when several
    // things are missing.
    SprawdzOsobeKontekstu();
    auto* wystawienie = zlecenie->GetDanedtwystawienia();
    if (const TDateTime d = FieldDate(w, "DATA_WYST"); d > 0)
        wystawienie->SetDatawystawienia(DataZpo(d));
    auto* osoba = wystawienie->GetOsobauprawniona();
    // These values were read when the visit was assigned; a later change in Osoby shows up here
    // only after the visit is assigned again.
    osoba->SetTypperszlec(FLekTypPersonelu);
    osoba->SetIdzlec(FLekPrawo);
    osoba->SetNazwisko(FLekNazwisko);
    osoba->SetImie(FLekImie);
    return TekstDrzewa();
}

// ---- the cancellation ----------------------------------------------------------------

std::string TdmBrokerWyrMed::TekstDokumentuAnulowania()
{
    namespace a = dokument_anulowania_zlecenia_v21;
    TQelClientDataSet& w = WyrobyMedyczne;
    xml_->Clear();
    const DaneFirmyZpo firma = FirmaDokumentu();
    auto* root = xml_->GetDocBinding<a::TXMLDokumentzpo>("dokument-zpo", NamespaceDokumentu(a::kSciezkaNamespace));
    NaglowekDokumentu(*root, firma);

    // A cancellation refers to an order by its registered number, so unlike in the order an empty
    // one is refused.
    const std::string nr = FieldText(w, "NR_ZLEC_NFZ");
    if (nr.empty())
        Odmowa("Brak numeru zlecenia NFZ");
    auto* zlecenie = root->GetZlecenie();
    zlecenie->SetNrzlecenianfz(nr);

    const std::string tryb = FieldText(w, "TRYB_ANUL");
    if (tryb.empty())
        Odmowa("Brak trybu anulowania");
    const std::string przyczyna = FieldText(w, "PRZYCZ_ANUL");
    // The trimmed copy serves the checks, so a reason made only of blanks counts as missing.
    const std::string przyczynaBezBlankow = Trim(przyczyna);
    if (przyczynaBezBlankow.empty())
        Odmowa("Brak opisu przyczyny anulowania");
    if (CharCount(przyczynaBezBlankow) > 500)
        Odmowa("Za długi opis przyczyny anulowania (do 500 znaków)");
    auto* dane = zlecenie->GetDaneanulowania();
    // Written only when set, as every other date of the documents.
    if (const TDateTime d = FieldDate(w, "DATA_ANUL"); d > 0)
        dane->SetDataanulowania(DataZpo(d));
    dane->SetTrybanulowania(tryb);
    dane->SetPrzyczyna(przyczyna);
    // "C" cancels part of a monthly supply, hence the demand for kind "W" and supply "M". Year
    // 2024, month 3 and count 2 are written as "2024-03" and 2. Other modes carry no months.
    if (tryb == "C") {
        if (FieldText(w, "RODZAJ") != "W" || FieldText(w, "W_RODZAJ") != "M")
            Odmowa("Częściowe anulowanie nie jest możliwe dla tego wyrobu");
        if (FieldInt(w, "ROK_ANUL") == 0 || FieldInt(w, "MIES_ANUL") == 0 || FieldInt(w, "LB_MIES_ANUL") < 1)
            Odmowa("Brak opisu okresu anulowania");
        auto* miesiace = dane->GetMiesanulowania();
        miesiace->SetMiesod(MiesiacZpo(FieldInt(w, "ROK_ANUL"), FieldInt(w, "MIES_ANUL")));
        miesiace->SetLbmies(Int32(FieldInt(w, "LB_MIES_ANUL")));
    }

    SprawdzOsobeKontekstu();
    auto* podmiot = dane->GetPodmiotanulujacyzlecenia();
    podmiot->SetNazwa(firma.nazwa);
    podmiot->SetRegon(firma.regon);
    podmiot->GetSwd()->SetOwnfz(firma.ow);
    podmiot->GetSwd()->SetKodswd(firma.kodSwiadcz);
    auto* osoba = podmiot->GetOsobauprawniona();
    osoba->SetTypperszlec(FLekTypPersonelu);
    osoba->SetIdzlec(FLekPrawo);
    osoba->SetNazwisko(FLekNazwisko);
    osoba->SetImie(FLekImie);
    return TekstDrzewa();
}

// ---- finishing and signing ---------------------------------------------------------------

void TdmBrokerWyrMed::Zrzut(const char* nazwa, const std::string& tekst) const
{
    // Dumps are switched on by setting this directory; with a blank entry nothing is written.
    const std::string katalog = Trim(Ini().ReadAsString("PROGRAM", "KATALOGNFZ", ""));
    if (!katalog.empty())
        ZapiszZrzut(katalog, nazwa, tekst);
}

std::string TdmBrokerWyrMed::Podpisz(const std::string& tekst)
{
    // The certificate of the user logged in now, read again for every
    // document: another user's certificate never signs.
    const std::int64_t osoba = context_.Uzytkownik ? context_.Uzytkownik()
                               : TQelProgram::Current() ? TQelProgram::Current()->UserKey()
                                                        : 0;
    // Stays false unless a signing call reports success, so having no certificate and no dialog
    // also ends in the refusal.
    bool podpisano = false;
    try {
        // A stored certificate is loaded explicitly; without one PamietajCert is called instead.
        // Both ways meet at JestPamietanyCert, which decides between signing directly and asking
        // through the dialog.
        if (OsobaMaCertyfikat(system_, osoba)) {
            // The key from the context is used when valid; only otherwise is it loaded from the
            // ini settings.
            CertyfikatOsoby cert =
                PobierzCertyfikatOsoby(system_, context_.Klucz.Valid() ? context_.Klucz : LoadSecretKey(Ini()), osoba);
            try {
                WczytajCert(cert.Certyfikat, cert.Haslo);
            } catch (...) {
                // The password is wiped on the failure path as well as after a successful load, so
                // a new exit between fetching and wiping would need the same care.
                WipeString(cert.Haslo);
                throw;
            }
            WipeString(cert.Haslo);
        } else {
            PamietajCert();
        }
        if (JestPamietanyCert()) {
            // Requests an XAdES signature placed inside the document it signs, with the key value
            // included and no time stamp.
            OpcjePodpisu o;
            o.ATimeStamp = false;
            o.AxAdES = true;
            o.ASHA2 = false;
            o.ATransformEnveloped = true;
            o.AIncludeSubject = false;
            o.AIncludeKeyValue = true;
            o.AEnveloping = false;
            podpisano = PodpiszXML(tekst, o);
        } else if (context_.Podpis) {
            podpisano = context_.Podpis(kTytulPodpisuZleceniaWyrMed, tekst);
        }
    } catch (const std::exception&) {
        // Every standard exception from loading, decrypting or signing is reduced to the same
        // refusal, so the caller learns that signing failed but not why.
        podpisano = false;
    }
    if (!podpisano)
        Odmowa(kBrakPodpisu);
    // Read only after a success, when the signing calls above have left their result behind.
    return WynikPodpisu();
}

void TdmBrokerWyrMed::UtworzDokumentZlecenia(std::string& Dokument)
{
    const std::string tekst = TekstDokumentuZlecenia();
    // The text is dumped before signing, so the unsigned document is there to inspect even when
    // the signature fails.
    Zrzut("_Dokument.xml", tekst);
    // Assigned last: if building, dumping or signing throws, the caller's string keeps its
    // previous content.
    Dokument = Podpisz(tekst);
}

void TdmBrokerWyrMed::UtworzDokumentAnulowania(std::string& Dokument)
{
    // Same sequence as for the order, with its own dump name so that the two do not get mixed up.
    const std::string tekst = TekstDokumentuAnulowania();
    Zrzut("_Anulowanie.xml", tekst);
    Dokument = Podpisz(tekst);
}

} // namespace qel
