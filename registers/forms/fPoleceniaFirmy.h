#pragma once
// The commands for one chosen firm that its edit form will carry: the VAT
// status today, on a date and on the tax authority's page, the white-list
// data with the bank-account dialog, the check of one account, both check
// histories and the firm's units.
#include "QelForms.h"
#include "dFirmy.h"
#include "sFirmy.h"
#include "sTestyVat.h"

#include <memory>

class QLabel;

namespace qel {

class TfrmPoleceniaFirmy : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmPoleceniaFirmy(QWidget* parent = nullptr);
    ~TfrmPoleceniaFirmy() override;
    // Argument 0: the firm key.
    void Install() override;
    TdmFirmy* Module() const { return dm_.get(); }

    void SprawdzenieNip();
    void SprawdzenieNipNaDzien();
    void SprawdzenieNipPrzegladarka();
    void PodatnikNIP(TDateTime data);
    void PodatnikNIPKonto(const std::string& konto, TDateTime data);
    void Zapisz();

    QLabel* lbFirma = nullptr;
    TQelAction* actSprawdzenieNip = nullptr;
    TQelAction* actSprawdzenieNipNaDzien = nullptr;
    TQelAction* actPrzegladarka = nullptr;
    TQelAction* actPodatnik = nullptr;
    TQelAction* actKonto = nullptr;
    TQelAction* actHistoriaVat = nullptr;
    TQelAction* actHistoriaKont = nullptr;
    TQelAction* actJednostki = nullptr;
    TQelAction* actZapisz = nullptr;

    FormRef<TskTestyVat> skTestyVat;
    FormRef<TskTestyKont> skTestyKont;
    FormRef<TskJednFirm> skJednFirm;

protected:
    bool HasData() const override;
    void ActionListQelTestForm() override;

private:
    TQelAction* AddCommand(const QString& caption, const char* name, std::function<void()> work);
    std::unique_ptr<TdmFirmy> dm_;
};

} // namespace qel
