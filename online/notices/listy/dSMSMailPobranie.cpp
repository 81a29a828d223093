// Fetching the recipients of a send list by conditions, and the texts they
// get: the office's message templates and their merge with a patient's data.
#include "dSMSMail.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dPacjenci.h"

#include <set>

namespace qel {

std::vector<std::string> SzablonKomunikatu(bool odwolanie, bool szczepienia, bool zGodzina)
{
    const std::string dzien = zGodzina ? "w dniu <Zl_na_kiedy_bez_godz> o godz <Zl_na_kiedy_godz>"
                                       : "w dniu <Zl_na_kiedy_bez_godz>";
    const std::string gabinet = "w gabinecie : <ZK_Nazwa>";
    const std::string lekarz = "do : <OS_imie> <OS_Nazwisko>";
    if (!odwolanie && !szczepienia)
        return {"Uprzejmie przypominamy o wizycie zaplanowanej", dzien, gabinet, lekarz};
    if (!odwolanie)
        return {"Uprzejmie przypominamy o terminie szczepienia", "<SzczNazwa>", dzien, gabinet};
    if (!szczepienia)
        return {"Z przykrością informujemy, że wizyta zaplanowana", dzien, gabinet, lekarz,
                "nie może się odbyć z powodu nieobecności lekarza"};
    return {"Z przykrością informujemy, że szczepienie", "<SzczNazwa>", "planowane " + dzien, gabinet,
            "nie może się odbyć z powodu nieobecności pielęgniarki"};
}

std::string UtworzTresc(const std::string& szablon,
                        const std::function<bool(const std::string& pole, std::string& tekst)>& wartosc)
{
    std::string wynik;
    std::size_t i = 0;
    while (i < szablon.size()) {
        if (szablon[i] != '<') {
            wynik += szablon[i++];
            continue;
        }
        const std::size_t koniec = szablon.find('>', i + 1);
        if (koniec == std::string::npos) {
            // An unclosed placeholder stays as typed.
            wynik += szablon.substr(i);
            break;
        }
        const std::string nazwa = szablon.substr(i + 1, koniec - i - 1);
        std::string tekst;
        if (!nazwa.empty() && wartosc && wartosc(nazwa, tekst))
            wynik += Trim(tekst);
        else
            wynik += "<" + nazwa + ">";
        i = koniec + 1;
    }
    return wynik;
}

std::string UtworzTresc(const std::string& szablon, TQelClientDataSet& dane)
{
    return UtworzTresc(szablon, [&dane](const std::string& pole, std::string& tekst) {
        DataSetField* f = dane.Active() && !dane.IsEmpty() ? dane.FindField(pole) : nullptr;
        if (!f)
            return false;
        tekst = f->DisplayText();
        return true;
    });
}

void SprawdzOpisWieku(const TQelOpenDataObject& warunki)
{
    if (warunki.BoolOf("WiekPacjenta") && warunki.IntOf("WiekOd") <= 0 && warunki.IntOf("WiekDo") <= 0)
        throw Error("Niekompletny opis wieku");
}

bool PodanoWarunkiWyboru(const TQelOpenDataObject& warunki)
{
    return !Trim(warunki.TextOf("Sql")).empty() || !Trim(warunki.TextOf("PlecPacjenta")).empty() ||
           warunki.BoolOf("WiekPacjenta") || warunki.BoolOf("SMSMailUwzgledniajKolejki") ||
           warunki.BoolOf("SMSMailSzczepienia");
}

std::string KtoUtworzylWarunek(TDateTime utworzono, const std::string& tworca, TDateTime zmieniano,
                               const std::string& zmieniajacy, const std::string& formatCzasu)
{
    std::string tekst = "Utworzono " + FormatDateTime(formatCzasu, utworzono) + " przez " + tworca;
    if (zmieniano > 0)
        tekst += std::string(kMessageLineBreak) + "Zmieniano " + FormatDateTime(formatCzasu, zmieniano) + " przez " +
                 zmieniajacy;
    return tekst;
}

std::string TdmSMSMailBaza::NazwiskoImieOsoby(std::int64_t osoba)
{
    if (osoba <= 0)
        return {};
    return Trim(work_.Value("SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || TRIM(COALESCE(IMIE, '')) FROM OSOBY "
                            "WHERE KLUCZ = ?",
                            {Variant(osoba)})
                    .AsString());
}

std::string TdmSMSMailBaza::NazwaZakladu(std::int64_t zaklad)
{
    if (zaklad <= 0)
        return {};
    return Trim(work_.Value("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)}).AsString());
}

int TdmSMSMailBaza::PobierzWykazOsob(TdmPacjenci& pacjenci, const TQelOpenDataObject& warunki,
                                     const std::string& szablon, const std::function<void(const std::string&)>& status)
{
    const std::int64_t lista = KluczListy();
    if (lista <= 0)
        return 0;
    if (listaPacjenta_ != lista || !Wysylki_pacjenta_.Active())
        Wysylki_pacjentaOtwarcie(lista);
    std::set<std::int64_t> naLiscie;
    const int kolumna = Wysylki_pacjenta_.FieldIndex("PACJENT");
    for (int i = 0; i < Wysylki_pacjenta_.RecordCount(); ++i)
        naLiscie.insert(Wysylki_pacjenta_.ValueAt(i, kolumna).AsInteger());
    const bool sSzablonem = !Trim(szablon).empty();
    pacjenci.PacjenciOtworz(warunki);
    TQelClientDataSet& p = pacjenci.Pacjenci;
    int ile = 0;
    for (p.First(); !p.Eof() && !przerwanie_; p.Next()) {
        const std::int64_t pacjent = FieldInt(p, "KLUCZ");
        // With booked visits a patient comes once per order, the earliest
        // first: only that one is used.
        if (!naLiscie.insert(pacjent).second)
            continue;
        const std::string sms = pacjenci.TelefonSMS();
        const std::string mail = pacjenci.Mail();
        Wysylki_pacjentaAppend();
        Wysylki_pacjenta_.FieldByName("PACJENT").SetAsInteger(pacjent);
        Wysylki_pacjenta_.FieldByName("ADRSMS").SetAsString(sms);
        Wysylki_pacjenta_.FieldByName("ADRMAIL").SetAsString(mail);
        if (sSzablonem) {
            const std::string tresc = UtworzTresc(szablon, p);
            if (!tresc.empty())
                Wysylki_pacjenta_.FieldByName("MAIL").SetAsString(tresc);
        }
        Wysylki_pacjentaZapisz();
        ++ile;
        if (ile % 10 == 0 && status)
            status("Pobrano " + std::to_string(ile));
    }
    return ile;
}

} // namespace qel
