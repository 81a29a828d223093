#pragma once
// "Kartoteka firm": the firm register's window. Besides the template's
// commands it fills a firm from the company register (REGON) and carries
// the firm's tax checks: the VAT status today, on a date and on the tax
// authority's page, the white-list accounts, the check of one account, both
// check histories and the firm's ministry-coded units.
#include "sTestyVat.h"
#include "tmpFirmy.h"

namespace qel {

class TfrmFirmy : public TfrmFirmyTemplate {
    Q_OBJECT
public:
    explicit TfrmFirmy(QWidget* parent = nullptr);
    ~TfrmFirmy() override;

    TQelAction* actDaneRegon = nullptr;
    TQelAction* actPelneDaneRegon = nullptr;
    TQelAction* actSprawdzenieNip = nullptr;
    TQelAction* actSprawdzenieNipNaDzien = nullptr;
    TQelAction* actPrzegladarka = nullptr;
    TQelAction* actPodatnik = nullptr;
    TQelAction* actKonto = nullptr;
    TQelAction* actHistoriaVat = nullptr;
    TQelAction* actHistoriaKont = nullptr;
    TQelAction* actJednostki = nullptr;

    FormRef<TskTestyVat> skTestyVat;
    FormRef<TskTestyKont> skTestyKont;
    FormRef<TskJednFirm> skJednFirm;

protected:
    void SaveFormMemory() override;

private:
    TQelAction* Komenda(const QString& caption, const char* name, const char* states, std::function<void()> work);
};

} // namespace qel
