#include "ObslugaDozodoru.h"
#include "QelNiedostepne.h"

#include "QelDataSetProvider.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "TestyNFZ.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <algorithm>
#include <sstream>

namespace qel {

namespace {

constexpr const char* kTak = "YES";
constexpr const char* kPoziomy = "SEEK;EDIT;NEW";
constexpr const char* kCzyZakonczyc = "czy na pewno zakończyć obsługę wizyty pacjenta ?";

bool Prawo(TQelProgram& program, const std::string& zakladka, const std::string& prawo, int dotyczy,
           const std::string& akceptowane, bool domyslne = false)
{
    return HasUserRight(program, zakladka, prawo, dotyczy, false, domyslne, akceptowane);
}

std::vector<std::string> Kody(const std::string& tekst)
{
    std::vector<std::string> kody;
    std::string biezacy;
    for (char c : tekst + ";") {
        if (c == ';' || c == ',' || c == ' ' || c == '\n' || c == '\r') {
            if (!biezacy.empty())
                kody.push_back(biezacy);
            biezacy.clear();
        } else {
            biezacy += c;
        }
    }
    return kody;
}

} // namespace

StanyNazwane StanyUzytkownikaPoZalogowaniu(TQelProgram& program, bool pacjenci, bool saDozodory)
{
    const bool lekarz = program.UserGroup() == "L";
    return {
        {"EDM", Prawo(program, "MEDYCYNA", "EDM", 0, kTak) || lekarz},
        {"ZGODYPAC", Prawo(program, "MEDYCYNA", "ZGODYPAC", 0, kTak) || lekarz},
        {"ROZLICZANIE", Prawo(program, "MEDYCYNA", "ROZLICZANIE", 0, kTak)},
        {"SMSMAIL", Prawo(program, "ADMINISTRACYJNE", "SMSMAIL", 0, kTak)},
        // Granted to a user who has no value stored.
        {"ZESTREJESTRACJI", Prawo(program, "MEDYCYNA", "ZESTREJESTRACJI", 0, kPoziomy, true)},
        {"PACJENCI", pacjenci},
        {"DOZODOR", saDozodory},
    };
}

bool PrawoIHasla(TQelProgram& program) { return Prawo(program, "ADMINISTRACYJNE", "IHASLA", 0, kTak); }

PrawaZakladu PrawaDlaZakladu(TQelProgram& program, const std::string& zakladka, int zaklad)
{
    const bool lekarz = program.UserGroup() == "L";
    auto lubLekarz = [&](const char* prawo, const char* akceptowane) {
        return lekarz || Prawo(program, zakladka, prawo, zaklad, akceptowane);
    };
    PrawaZakladu p;
    const bool zestawienia = zakladka == "ODDZIALY" ? Prawo(program, "ODDZIALY", "ZESTODDZIAL", zaklad, kPoziomy)
                                                    : Prawo(program, zakladka, "ZESTDOZODOR", zaklad, kPoziomy);
    p.stany = {
        {"HISTORIACHOROBY", lubLekarz("HISTORIACHOROBY", kTak)},
        {"PRNDOZODOR", lubLekarz("PRNDOZODOR", kPoziomy)},
        {"RECEPTY", lubLekarz("RECEPTY", kPoziomy)},
        {"DOKUMENTY", lubLekarz("DOKUMENTY", kPoziomy)},
        // The formulary is one for every kind of unit.
        {"RECEPTARIUSZ", Prawo(program, "DOZODORY", "RECEPTARIUSZ", zaklad, kPoziomy)},
        {"ZESTDOZODOR", zestawienia},
    };
    p.ZmianyPoPodpisie = lubLekarz("ZMIANYPODPISU", kTak);
    p.ZmianyPoWysylceNFZ = Prawo(program, zakladka, "ZMIANYWYSYLKI", zaklad, kTak);
    p.ZmianyPoRozliczeniuNFZ = Prawo(program, zakladka, "ZMIANYROZLICZ", zaklad, kTak);
    return p;
}

std::pair<std::string, std::string> GrupaIZakladkaMenu(bool dlaOddzialu, bool dlaZabiegowego)
{
    if (dlaOddzialu)
        return {"O", "ODDZIALY"};
    if (dlaZabiegowego)
        return {"Z", "ZUZUZED"};
    return {"P", "DOZODORY"};
}

bool JestLekarzem(const std::string& grupaUzytkownika, bool attachmentSysdba)
{
    return grupaUzytkownika == "L" || attachmentSysdba;
}

StanyNazwane StanyFormyDozodoru(const WejscieStanow& we, const StanyNazwane& poprzednie)
{
    const bool dane = we.polaczony && we.jestObiekt;
    const bool edycjaInna = dane && we.edycjaInna;
    return {
        {"SAPACJENCI", we.saPacjenci},
        {"DRUKOWANIE", we.drukowanie},
        {"ZESTAWIENIA", we.zestawienia},
        {"JESTDOZODOR", dane && we.dozodor > 0},
        {"JESTPACJENT", dane && we.jestPacjent},
        {"JESTPOBYT", dane && we.jestPobyt},
        {"TELEMEDYCYNA", dane ? we.telemedycyna : StanNazwany(poprzednie, "TELEMEDYCYNA")},
        {"PACJENTEDIT", dane ? we.pacjentEdycja : StanNazwany(poprzednie, "PACJENTEDIT")},
        {"POBYTEDIT", dane ? we.pobytEdycja : StanNazwany(poprzednie, "POBYTEDIT")},
        {"JESTLEKARZPIEL", dane && we.osobaPrzyjmujaca > 0},
        {"TYLKOZREJESTRACJI", dane && we.tylkoZRejestracji},
        {"LEKARZ", we.lekarz},
        {"EDYCJAINNA", edycjaInna},
        {"EDIT", dane && (we.edycjaDozodoru || edycjaInna)},
    };
}

bool StanNazwany(const StanyNazwane& stany, const std::string& nazwa)
{
    for (const auto& [n, v] : stany)
        if (n == nazwa)
            return v;
    return false;
}

std::string WykazBledowNFZWizyty(const std::string& bledyPacjenta, const std::string& bledyWizyty)
{
    std::string tekst = "Błędy NFZ w danych wizyty :";
    std::vector<std::string> pokazane;
    for (const std::string* lista : {&bledyPacjenta, &bledyWizyty})
        for (const std::string& element : SplitString(*lista, ";")) {
            const std::string kod = Trim(element);
            if (kod.empty() || std::find(pokazane.begin(), pokazane.end(), kod) != pokazane.end())
                continue;
            pokazane.push_back(kod);
            const std::string opis = OpisBleduNFZ(kod);
            tekst += kMessageLineBreak + kod + (opis.empty() ? std::string() : " - " + opis);
        }
    return tekst;
}

PasekStanu ObliczPasekStanu(const DanePaskaStanu& d)
{
    PasekStanu p;
    if (!d.jestPobyt)
        return p;
    p.brakPodpisu = true;
    if (d.saPodpisyWizyt) {
        p.panel1 = "Podpisano " + FormatDateTime(d.formatCzasu, d.podpisano);
        if (d.zmienionoDane > d.podpisano)
            p.panel1 += ", zmieniano po podpisie " + FormatDateTime(d.formatCzasu, d.zmienionoDane);
        else
            p.brakPodpisu = false;
    }
    if (d.jestNFZ) {
        if (d.jestStatusNFZ) {
            p.panel2 = "Status NFZ : " + d.opisStatusuNFZ;
            if (!d.poprawnoscNFZ)
                p.panel2 += ", błędne";
        }
        // "4001" marks a visit the patient pays for: told, not an error.
        bool pelnoplatny = false, bledy = !Kody(d.bledyPacjenta).empty();
        for (const auto& kod : Kody(d.bledyWizyty)) {
            if (kod == "4001")
                pelnoplatny = true;
            else
                bledy = true;
        }
        auto dopisz = [&](const std::string& tekst) {
            p.panel2 += (p.panel2.empty() ? "" : ", ") + tekst;
        };
        if (pelnoplatny)
            dopisz("Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
        if (bledy) {
            dopisz("Błędy NFZ w danych wizyty");
            p.saBledyNFZ = true;
        }
    }
    if (!d.wizytaDostepna)
        p.panel3 = "Zablokowane przez : " + d.blokujacy;
    return p;
}

bool TestyZakonczeniaObslugi(const KontekstZakonczenia& k, const UstawieniaZakonczenia& u,
                             const StanWizytyDoZakonczenia& s)
{
    if (s.saBledyNFZ && s.jestNFZ && (!Trim(s.bledyWizyty).empty() || !Trim(s.bledyPacjenta).empty())) {
        if (u.BlokadaPrzyBledachNFZ == 1) {
            if (!AskYesNoLines({"Występują błędy dla NFZ", kCzyZakonczyc}))
                return false;
        } else if (u.BlokadaPrzyBledachNFZ == 2) {
            throw Error("Występują błędy dla NFZ");
        }
    }
    if (s.brakPodpisu && u.TestIstnieniaPodpisu &&
        !AskYesNoLines({"Brak podpisu wizyty lub zmieniano dane po podpisie", kCzyZakonczyc}))
        return false;
    if (s.pacjent > 0 && Trim(s.kodKontynuacji).empty() && u.WymaganaKontynuacja &&
        !AskYesNoLines({"Brak opisu kontynuacji leczenia", kCzyZakonczyc}))
        return false;
    if (Trim(s.skrRoot).empty() || Trim(s.skrExtension).empty() || s.informacjaDlaKierujacego != "T" || !k.system)
        return true;

    TdmSystem& system = *k.system;
    const ZlecenieESkierowania zlecenie =
        TdmZlecenia::ZlecenieESkierowaniaPacjenta(system, s.pacjent, s.skrRoot, s.skrExtension);
    if (zlecenie.Klucz == 0)
        return true;
    const std::string& status = zlecenie.StatusP1;
    if (UpperCase(Trim(status)) != "U_REALIZATORA")
        return true;
    if (!AskYesNoLines({"Wizyta odbyła się na podstawie e-skierowania",
                        "a nie wysłano do P1 informacji o zakończeniu jego realizacji.", "Czy wysłać tę informację ?"}))
        return true;

    const std::vector<std::string> opis = {"Zakończenie realizacji skierowania", "",
                                           "Wydano informację dla lekarza kierującego"};
    // The root is sent without its last four characters (the check part).
    const std::string root = s.skrRoot.size() > 4 ? s.skrRoot.substr(0, s.skrRoot.size() - 4) : std::string();
    std::string blad;
    try {
        if (!k.p1)
            FunkcjaNiedostepna("Zakończenie realizacji skierowania w P1");
        blad = k.p1->ZakonczenieRealizacji(root, s.skrExtension, opis);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    if (!blad.empty())
        return AskYesNoLines({"Wystąpiły błędy przy wysyłaniu do P1", blad, "Czy zakończyć obsługę wizyty ?"});

    const TDateTime teraz = k.teraz ? k.teraz() : Now();
    try {
        TdmZlecenia::ZapiszRealizacjeESkierowania(system, zlecenie.Klucz, teraz, k.uzytkownik, k.grupaUzytkownika,
                                                  k.nazwaUzytkownika, blad, opis);
    } catch (const std::exception& e) {
        // P1 knows the referral is completed: the user must learn that the
        // order could not be marked so.
        const std::string tekst =
            std::string("Nie zapisano zakończenia realizacji skierowania w zleceniu : ") + e.what();
        if (k.log)
            k.log(tekst);
        ErrorMessage(tekst);
    }
    return true;
}

} // namespace qel
