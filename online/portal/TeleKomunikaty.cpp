// The messages between a staff member and the patients through the portal:
// one sent to a patient, and the ones addressed to the staff member taken
// in. A message is stored only once the service has it, and a received one
// only when its credentials prove the patient it names.
#include "TdmTeleDane.h"
#include "TdmTeleSerwer.h"

#include "QelDataSetJson.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "TeleJsonPola.h"
#include "dSystem.h"

#include <memory>

namespace qel::portal {

namespace {

constexpr const char* kSeria =
    "SELECT * FROM SERIE_KOM_PORTALU WHERE DZIEN = ? AND PACJENT = ? AND OSOBA = ? AND RODZAJ = ?";

// The data fields of the target that the source has too get its values.
void KopiujPolaRekordu(TQelClientDataSet& zrodlo, TQelClientDataSet& cel)
{
    for (int i = 0; i < cel.FieldCount(); ++i) {
        DataSetField& f = cel.Fields(i);
        if (f.FieldKind() != TFieldKind::fkData)
            continue;
        DataSetField* z = zrodlo.FindField(f.FieldName());
        if (z && z->FieldKind() == TFieldKind::fkData)
            f.SetValue(z->Value());
    }
}

std::vector<Variant> KluczSerii(std::int64_t dzien, std::int64_t pacjent, std::int64_t osoba, const std::string& rodzaj)
{
    return {Variant(dzien), Variant(pacjent), Variant(osoba), Variant(rodzaj)};
}

} // namespace

void TdmTeleSerwer::ZapiszSerie(TQelClientDataSet& seria, TQelClientDataSet& komunikat)
{
    if (!seria.Active()) {
        seria.CommandText = kSeria;
        seria.Params = KluczSerii(-1, 0, 0, "");
        seria.Open();
    }
    seria.Append();
    KopiujPolaRekordu(komunikat, seria);
    seria.Post();
    seria.ApplyUpdates(0);
}

bool TdmTeleSerwer::WyslijKomunikat(std::int64_t APacjent, const std::string& ANazwImie, const std::string& ARodzaj,
                                    const std::string& APodrodzaj, const std::string& AZawartosc,
                                    const std::string& AInfo, bool ASms)
{
    OstatniBlad.clear();
    if (!dmTeleClient || !dmTeleDane) {
        OstatniBlad = kTeleZaloguj;
        return false;
    }
    TdmTeleClient& klient = *dmTeleClient;
    TdmTeleDane& dane = *dmTeleDane;
    TQelClientDataSet& serie = dane.SerieKomPortalu;
    TQelClientDataSet& kom = dane.KomPortalu;
    const TDateTime teraz = dane.Teraz();
    const std::int64_t dzien = DzienKomunikatu(teraz);
    const std::int64_t osoba = dane.Osoba();
    const std::vector<Variant> klucz = KluczSerii(dzien, APacjent, osoba, ARodzaj);

    // The series: the current one, another one held, or one in the table.
    auto biezaca = [&] {
        return serie.Active() && !serie.IsEmpty() && serie.State() == TDataSetState::dsBrowse &&
               serie.FieldByName("DZIEN").AsInteger() == dzien &&
               serie.FieldByName("PACJENT").AsInteger() == APacjent &&
               serie.FieldByName("OSOBA").AsInteger() == osoba &&
               Trim(serie.FieldByName("RODZAJ").AsString()) == ARodzaj;
    };
    bool jest = biezaca();
    if (!jest && serie.Active())
        jest = serie.Locate("DZIEN;RODZAJ;PACJENT;OSOBA", {klucz[0], klucz[3], klucz[1], klucz[2]});
    if (!jest && !serie.Active()) {
        serie.CommandText = kSeria;
        serie.Params = klucz;
        serie.Open();
        jest = !serie.IsEmpty();
    } else if (!jest) {
        jest = RowExists(*query_, kSeria, klucz);
    }
    NowaSeriaKomunikatow = !jest;
    if (NowaSeriaKomunikatow) {
        klient.SesjaKomunikatu = 0;
        klient.LpKomunikatu = 0;
    }

    kom.Close();
    kom.CommandText = "SELECT * FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?";
    kom.Params = {Variant(static_cast<std::int64_t>(-1))};
    kom.Open();
    kom.Append();
    kom.FieldByName("DZIEN").SetAsInteger(dzien);
    kom.FieldByName("SESJA").SetAsInteger(klient.SesjaKomunikatu);
    kom.FieldByName("LP").SetAsInteger(klient.LpKomunikatu);
    kom.FieldByName("STATUS").SetAsString("D");
    kom.FieldByName("RODZAJ").SetAsString(ARodzaj);
    kom.FieldByName("PODRODZAJ").SetAsString(APodrodzaj);
    kom.FieldByName("DOTYCZY").SetAsInteger(APacjent);
    kom.FieldByName("TYPDOTYCZY").SetAsString("C");
    kom.FieldByName("PACJENT").SetAsInteger(APacjent);
    kom.FieldByName("OSOBA").SetAsInteger(osoba);
    kom.FieldByName("OPISPACJENTA").SetAsString(ANazwImie);
    kom.FieldByName("NAZWISKOIMIE").SetAsString(dane.NazwImie());
    kom.FieldByName("UTWORZONY").SetAsDateTime(teraz);
    kom.FieldByName("INFO").SetAsString(AInfo);
    kom.FieldByName("ZAWARTOSC").SetAsString(AZawartosc);

    bool przyjety = false;
    if (ARodzaj == "CZAT") {
        TeleJson komunikat = TeleJson::object();
        komunikat["info"] = AInfo;
        komunikat["kluczsesji"] = std::to_string(klient.SesjaKomunikatu);
        komunikat["lpsesji"] = std::to_string(klient.LpKomunikatu);
        komunikat["sms"] = ASms ? "T" : "N";
        komunikat["ident"] = std::to_string(APacjent);
        przyjety = klient.OsobaDoPacjenta(komunikat);
        OstatniBlad = klient.OstatniBlad();
    } else {
        // Only chat messages go to the service this way.
        OstatniBlad = "Nierozpoznany rodzaj komunikatu";
    }
    if (!przyjety) {
        kom.Cancel();
        return false;
    }
    try {
        kom.FieldByName("SESJA").SetAsInteger(klient.SesjaKomunikatu);
        kom.FieldByName("LP").SetAsInteger(klient.LpKomunikatu);
        kom.FieldByName("KLUCZ").SetAsInteger(klient.KluczKomunikatu);
        system_.RunTransaction([&] {
            kom.Post();
            kom.ApplyUpdates(0);
            if (NowaSeriaKomunikatow)
                ZapiszSerie(serie, kom);
        });
    } catch (const std::exception& e) {
        if (kom.State() != TDataSetState::dsBrowse)
            kom.Cancel();
        if (serie.Active() && serie.State() != TDataSetState::dsBrowse)
            serie.Cancel();
        OstatniBlad = e.what();
        return false;
    }
    return true;
}

bool TdmTeleSerwer::PobierzKomunikaty()
{
    bool wynik = false;
    OstatniBlad.clear();
    try {
        if (!dmTeleDane)
            throw Error(kTeleZaloguj);
        std::unique_ptr<TdmTeleClient> wlasny;
        TdmTeleClient* klient = dmTeleClient;
        if (!klient) {
            wlasny = std::make_unique<TdmTeleClient>(srodowisko_.Ustawienia, srodowisko_.Tele);
            if (!wlasny->Logowanieosoby(login_, haslo_))
                throw Error(wlasny->OstatniBlad());
            klient = wlasny.get();
        }
        // A client of this call logs its staff member out again, also when
        // the work fails.
        struct Wylogowanie {
            std::unique_ptr<TdmTeleClient>& k;
            ~Wylogowanie()
            {
                if (k && k->Zalogowany())
                    k->WylogujOsobe();
            }
        } wylogowanie{wlasny};
        PobierzKomunikatyKlientem(*klient, *dmTeleDane, wynik);
    } catch (const std::exception& e) {
        OstatniBlad = e.what();
        if (srodowisko_.Log)
            srodowisko_.Log(FormatDateTime("dd-mm-yyyy HH:nn", Teraz()) + " --> " + OstatniBlad);
    }
    return wynik;
}

void TdmTeleSerwer::PobierzKomunikatyKlientem(TdmTeleClient& klient, TdmTeleDane& dane, bool& wynik)
{
    TeleJson komunikaty;
    if (!klient.PobierzKomunikatyDoOsoby(komunikaty)) {
        OstatniBlad = klient.OstatniBlad();
        return;
    }
    const std::int64_t osoba = dane.Osoba();
    std::string odebrane;
    TeleJson odrzucone = TeleJson::object();
    TQelClientDataSet& kom = dane.KomPortalu;
    TQelClientDataSet seria;
    seria.Name = "SeriaKomunikatu";
    seria.SetProvider(provider_);
    seria.UpdateTableName = "SERIE_KOM_PORTALU";
    if (!komunikaty.is_object())
        komunikaty = TeleJson::object();
    for (const auto& [nazwa, komunikat] : komunikaty.items()) {
        const std::int64_t klucz = TeleLiczba(nazwa);
        // The sender must be the patient the message names, proven by the
        // credentials it carries.
        const bool dowiedziony = komunikat.is_object() && WeryfikacjaPacjenta(komunikat);
        if (!dowiedziony || klucz <= 0 || KluczPacjenta <= 0 ||
            TekstPola(komunikat, "ident") != std::to_string(KluczPacjenta)) {
            odrzucone[nazwa] = dowiedziony || OstatniBlad.empty() ? std::string("Błedne dane pacjenta") : OstatniBlad;
            continue;
        }
        if (RowExists(*query_, "SELECT 1 FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?", {Variant(klucz)})) {
            const std::string status = komunikat.contains("status") ? TekstPola(komunikat, "status") : "W";
            if (status == "E") {
                const std::string blad = komunikat.contains("blad") ? TekstPola(komunikat, "blad") : kTeleNierozpoznany;
                system_.RunTransaction([&] {
                    query_->QuickExecSQL("UPDATE KOMUNIKATY_PORTALU SET STATUS = 'E', BLAD = ? WHERE KLUCZ = ?", {},
                                         {Variant(Utf8Left(blad, 100)), Variant(klucz)});
                });
            }
        } else {
            kom.Close();
            kom.CommandText = "SELECT * FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?";
            kom.Params = {Variant(klucz)};
            kom.Open();
            kom.Append();
            // The message's own columns as the service sends them; what the
            // clinic decides (keys, subject, reading) is set here.
            JSONToDataSet(nlohmann::json::parse(komunikat.dump()), kom,
                          ",klucz,dzien,pacjent,opispacjenta,odebrany,osoba,dotyczy,typdotyczy,odczytany,"
                          "login,haslo,logowanie,ident,");
            kom.FieldByName("KLUCZ").SetAsInteger(klucz);
            kom.FieldByName("DZIEN").SetAsInteger(DzienKomunikatu(kom.FieldByName("UTWORZONY").AsDateTime()));
            kom.FieldByName("PACJENT").SetAsInteger(KluczPacjenta);
            kom.FieldByName("OPISPACJENTA").SetAsString(kom.FieldByName("NAZWISKOIMIE").AsString());
            kom.FieldByName("ODEBRANY").SetAsDateTime(dane.Teraz());
            kom.FieldByName("OSOBA").SetAsInteger(osoba);
            kom.FieldByName("DOTYCZY").SetAsInteger(osoba);
            kom.FieldByName("TYPDOTYCZY").SetAsString("P");
            kom.FieldByName("ODCZYTANY").SetAsString("N");
            if (Trim(kom.FieldByName("ZAWARTOSC").AsString()).empty())
                kom.FieldByName("ZAWARTOSC").SetAsString("M");
            try {
                system_.RunTransaction([&] {
                    kom.Post();
                    kom.ApplyUpdates(0);
                    seria.Close();
                    seria.CommandText = kSeria;
                    seria.Params = KluczSerii(kom.FieldByName("DZIEN").AsInteger(), KluczPacjenta, osoba,
                                              Trim(kom.FieldByName("RODZAJ").AsString()));
                    seria.Open();
                    if (seria.IsEmpty())
                        ZapiszSerie(seria, kom);
                });
            } catch (...) {
                if (kom.State() != TDataSetState::dsBrowse)
                    kom.Cancel();
                throw;
            }
            wynik = true;
        }
        AppendWithSeparator(odebrane, ";", nazwa);
    }
    if (!odebrane.empty() || !odrzucone.empty()) {
        if (!klient.OdebranoKomunikatyDoOsoby(odebrane, odrzucone))
            throw Error(klient.OstatniBlad());
    }
}

} // namespace qel::portal
