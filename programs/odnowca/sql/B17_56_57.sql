-- The lock of a stock batch between workstations and the floor of its stock.
--
-- SEMAFORMAGAZYNU_ON takes the row lock of the stock batch in the calling
-- transaction: every other transaction sees it at once, it ends with the
-- holder's commit or rollback (and so with a connection that is gone, whose
-- transaction the server rolls back), and a second transaction asking for it
-- gets 'N' as soon as the holder ends or its lock wait runs out, never the
-- lock itself. 'X' answers a stock batch that does not exist.
-- SEMAFORMAGAZYNU_OFF answers 'T' and changes nothing: the lock is held to
-- the end of the transaction, so that nobody reads the batch before the
-- holder's writes are committed.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE SEMAFORMAGAZYNU_ON (KLUCZ INTEGER)
RETURNS (OK CHAR(1))
AS
DECLARE VARIABLE K INTEGER;
BEGIN
  OK = 'X';
  BEGIN
    FOR SELECT KLUCZ FROM WMAGAZYNIE WHERE KLUCZ = :KLUCZ WITH LOCK INTO :K DO
      OK = 'T';
    WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK, GDSCODE LOCK_TIMEOUT DO
      OK = 'N';
  END
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE SEMAFORMAGAZYNU_OFF (KLUCZ INTEGER)
RETURNS (OK CHAR(1))
AS
BEGIN
  OK = 'T';
  SUSPEND;
END^
SET TERM ; ^
COMMIT;

-- No write takes a stock batch below zero; a batch already below zero may
-- still be raised.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'WMAGAZYNIE_PONIZEJ_ZERA')) THEN
    EXECUTE STATEMENT 'CREATE EXCEPTION WMAGAZYNIE_PONIZEJ_ZERA ''Brak odpowiedniej ilosci na stanie''';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;
CREATE OR ALTER TRIGGER WMAGAZYNIE_STAN_NIEUJEMNY FOR WMAGAZYNIE ACTIVE BEFORE INSERT OR UPDATE POSITION 50
AS
BEGIN
  IF (NEW.ILOSC < 0 AND (INSERTING OR NEW.ILOSC < COALESCE(OLD.ILOSC, 0))) THEN
    EXCEPTION WMAGAZYNIE_PONIZEJ_ZERA;
END^
SET TERM ; ^
COMMIT;

GRANT USAGE ON EXCEPTION WMAGAZYNIE_PONIZEJ_ZERA TO ROLE QEL_USER;
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.57, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
