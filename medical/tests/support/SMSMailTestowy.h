/*
 * Stands in for the sending module so that a test can inspect what a caller handed over, with no
 * message sent. The caller appends a record, fills its fields through the returned data set and
 * saves; the save copies fields into a Zapis and then posts the record. The test shares that Zapis
 * through its own pointer, so the values can be read after the module is destroyed. The public
 * flags decide the answers and have to be set before the caller asks.
 */
#pragma once
// A notice module for tests: keeps what a printout gave it (the mail texts,
// the send list's kind, entry and recipient, whether the attached file
// existed at the save) and answers the queue and the send as told; the
// list's key is 55.
#include "QelClientDataSet.h"
#include "SMSMail.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qel::test {

class SMSMailTestowy : public TdmSMSMail {
public:
    // A later call overwrites what an earlier one stored, so after two saves just the second is
    // visible; wyslano is the exception and counts up.
    struct Zapis {
        std::string temat, tresc;   // given to the mail data dialog
        std::string rodzaj, typ, opis, mail, zalacznik, adrSms, adrMail;
        std::int64_t zaklad = 0, pacjent = 0, odbiorcyListy = 0;
        bool plikIstnial = false;
        std::string mailHost, mailHaslo;
        int wyslano = 0;
    };
    explicit SMSMailTestowy(std::shared_ptr<Zapis> z) : z_(std::move(z))
    {
        // Both sets get the same columns, defined before CreateDataSet builds the set from them.
        for (TQelClientDataSet* ds : {&lista_, &odbiorcy_}) {
            ds->AddField("KLUCZ", TFieldType::ftInteger);
            ds->AddField("PACJENT", TFieldType::ftInteger);
            for (const char* n : {"OPIS", "MAIL", "ZALACZNIK", "ADRSMS", "ADRMAIL"})
                ds->AddField(n, TFieldType::ftString, 500);
            ds->CreateDataSet();
        }
    }
    void UstawieniaMail(const std::string& host, const std::string&, int, const std::string& haslo) override
    {
        z_->mailHost = host;
        z_->mailHaslo = haslo;
    }
    void UstawieniaSMS(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, bool) override
    {
    }
    void InicjowanieWysylki() override {}
    void ListaWysylekOtwarciePustej(const std::string& rodzaj, std::int64_t zaklad) override
    {
        z_->rodzaj = rodzaj;
        z_->zaklad = zaklad;
    }
    void Lista_wysylekAppend(const std::string& typ) override
    {
        z_->typ = typ;
        lista_.Append();
        // The key is there before the save, so the caller can open the recipients with it;
        // odbiorcyListy then shows 55 if it passed on this list's key.
        lista_.FieldByName("KLUCZ").SetAsInteger(55);
    }
    TQelClientDataSet& Lista_wysylek() override { return lista_; }
    void Lista_wysylekZapisz() override
    {
        z_->opis = lista_.FieldByName("OPIS").AsString();
        z_->mail = lista_.FieldByName("MAIL").AsString();
        z_->zalacznik = lista_.FieldByName("ZALACZNIK").AsString();
        // Checked during the save because the caller may delete the attachment before the test
        // looks.
        z_->plikIstnial = std::filesystem::exists(z_->zalacznik);
        lista_.Post();
    }
    void Lista_wysylekWyczysc() override {}
    void Paczki_wysylekOtwarcie(std::int64_t) override {}
    void Wysylki_pacjentaOtwarcie(std::int64_t lista) override { z_->odbiorcyListy = lista; }
    void Wysylki_pacjentaAppend() override { odbiorcy_.Append(); }
    TQelClientDataSet& Wysylki_pacjenta() override { return odbiorcy_; }
    void Wysylki_pacjentaZapisz() override
    {
        z_->pacjent = odbiorcy_.FieldByName("PACJENT").AsInteger();
        z_->adrSms = odbiorcy_.FieldByName("ADRSMS").AsString();
        z_->adrMail = odbiorcy_.FieldByName("ADRMAIL").AsString();
        odbiorcy_.Post();
    }
    bool BiezaceDoWysylki() override { return kolejka; }
    bool CaloscDoWysylki() override { return kolejka; }
    void Przerwij() override {}
    bool WyslijDoWysylki(const std::function<void(const std::string&)>&) override
    {
        // Counted before the answer, so a send that is told to fail counts as well.
        ++z_->wyslano;
        return wynik;
    }
    std::string BladWysylkiSMS() const override { return {}; }
    std::string BladWysylkiMail() const override { return "Serwer odrzucił wiadomość"; }
    // The texts are recorded even when zgoda is false, and they go back to the caller unchanged.
    bool DaneDoMaila(std::string& temat, std::string& tresc) override
    {
        z_->temat = temat;
        z_->tresc = tresc;
        return zgoda;
    }
    // The received messages are not a printout's business.
    void Pobrane_SMSOtwarcie(TDateTime, TDateTime, bool) override {}
    TQelClientDataSet& Pobrane_SMS() override { return lista_; }
    void Pobrane_SMSZapisz() override {}
    int OdczytSMS() override { return 0; }

    // By default everything succeeds; a test turns off the one step it wants to see refused.
    bool kolejka = true, wynik = true, zgoda = true;

private:
    std::shared_ptr<Zapis> z_;
    TQelClientDataSet lista_, odbiorcy_;
};

} // namespace qel::test
