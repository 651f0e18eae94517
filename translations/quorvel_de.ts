<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>© 2026 The Quorvel developers</source>
        <translation>© 2026 Die Quorvel-Entwickler</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Siehe %1</translation>
    </message>
    <message>
        <source>About: %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EntryEditBox</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Text of the selected entry</source>
        <translation>Text des ausgewählten Eintrags</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>F&amp;ont</source>
        <translation>Schr&amp;ift</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Go to index...</source>
        <translation>Zu Index springen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>The typing in entry %1 was not kept: Undo (Ctrl+Z) brings it back.</source>
        <translation>Die Eingabe in Eintrag %1 wurde nicht übernommen: Rückgängig (Strg+Z) holt sie zurück.</translation>
    </message>
    <message>
        <source>The character &apos;%1&apos; cannot be stored: the file holds only the characters of code page %2.</source>
        <translation>Das Zeichen „%1“ kann nicht gespeichert werden: Die Datei enthält nur die Zeichen der Codepage %2.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove &apos;%1&apos;?</source>
        <translation>Möchten Sie „%1“ wirklich entfernen?</translation>
    </message>
    <message>
        <source>&amp;Line break</source>
        <translation>&amp;Zeilenumbruch</translation>
    </message>
    <message>
        <source>&amp;Right arrow</source>
        <translation>Pfeil nach &amp;rechts</translation>
    </message>
    <message>
        <source>L&amp;eft arrow</source>
        <translation>Pfeil nach &amp;links</translation>
    </message>
    <message>
        <source>&amp;Up arrow</source>
        <translation>Pfeil nach &amp;oben</translation>
    </message>
    <message>
        <source>&amp;Down arrow</source>
        <translation>Pfeil nach &amp;unten</translation>
    </message>
    <message>
        <source>Shift+Enter</source>
        <translation>Umschalt+Enter</translation>
    </message>
    <message>
        <source>Windows Western 1252</source>
        <translation>Windows Westeuropa 1252</translation>
    </message>
    <message>
        <source>DOS 437 (the games&apos; own)</source>
        <translation>DOS 437 (Codepage der Spiele)</translation>
    </message>
    <message>
        <source>DOS Western Europe 850</source>
        <translation>DOS Westeuropa 850</translation>
    </message>
    <message>
        <source>DOS Central Europe 852</source>
        <translation>DOS Mitteleuropa 852</translation>
    </message>
    <message>
        <source>DOS Cyrillic 866</source>
        <translation>DOS Kyrillisch 866</translation>
    </message>
    <message>
        <source>Windows Central Europe 1250</source>
        <translation>Windows Mitteleuropa 1250</translation>
    </message>
    <message>
        <source>Windows Cyrillic 1251</source>
        <translation>Windows Kyrillisch 1251</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Code Page</source>
        <translation>&amp;Codepage</translation>
    </message>
    <message>
        <source>The table has no entries to go to.</source>
        <translation>Die Tabelle hat keine Einträge, zu denen gesprungen werden kann.</translation>
    </message>
    <message>
        <source>Index of the entry, from 0 to %1:</source>
        <translation>Index des Eintrags, von 0 bis %1:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an index. Type the number of an entry, from 0 to %2.</source>
        <translation>„%1“ ist kein Index. Geben Sie die Nummer eines Eintrags ein, von 0 bis %2.</translation>
    </message>
    <message>
        <source>There is no entry %1. The entries are numbered from 0 to %2.</source>
        <translation>Es gibt keinen Eintrag %1. Die Einträge sind von 0 bis %2 nummeriert.</translation>
    </message>
    <message>
        <source>The file has been modified. Save changes before continuing?</source>
        <translation>Die Datei wurde geändert. Sollen die Änderungen vor dem Fortfahren gespeichert werden?</translation>
    </message>
    <message>
        <source>Open Ingame Strings...</source>
        <translation>Ingame Strings öffnen...</translation>
    </message>
    <message>
        <source>All supported formats</source>
        <translation>Alle unterstützten Formate</translation>
    </message>
    <message>
        <source>Advanced Ingame Strings</source>
        <translation>Advanced Ingame Strings</translation>
    </message>
    <message>
        <source>Ingame Strings</source>
        <translation>Ingame Strings</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Underground strings</source>
        <translation>Underground Strings</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Trying to recognize file...</source>
        <translation>Dateityp wird erkannt...</translation>
    </message>
    <message>
        <source>Drop one file to open it.</source>
        <translation>Legen Sie genau eine Datei ab, um sie zu öffnen.</translation>
    </message>
    <message>
        <source>Only a file on this computer can be opened.</source>
        <translation>Nur eine Datei auf diesem Computer kann geöffnet werden.</translation>
    </message>
    <message>
        <source>Save Ingame Strings...</source>
        <translation>Ingame Strings speichern...</translation>
    </message>
    <message>
        <source>English Ingame String</source>
        <translation>Ingame Strings, Englisch</translation>
    </message>
    <message>
        <source>French Ingame String</source>
        <translation>Ingame Strings, Französisch</translation>
    </message>
    <message>
        <source>German Ingame String</source>
        <translation>Ingame Strings, Deutsch</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>Datei wird gespeichert...</translation>
    </message>
    <message>
        <source>Saving file as Advanced Ingame Strings (slow)...</source>
        <translation>Datei wird als Advanced Ingame Strings gespeichert (langsam)...</translation>
    </message>
    <message>
        <source>The file was saved, but this could not be kept:</source>
        <translation>Die Datei wurde gespeichert, aber Folgendes konnte nicht erhalten werden:</translation>
    </message>
    <message>
        <source>You are saving to unsupported file format. Do you want file to be saved as %1?</source>
        <translation>Sie speichern in einem nicht unterstützten Dateiformat. Soll die Datei als %1 gespeichert werden?</translation>
    </message>
    <message>
        <source>advanced ingame strings</source>
        <translation>Advanced Ingame Strings</translation>
    </message>
    <message>
        <source>ingame strings</source>
        <translation>Ingame Strings</translation>
    </message>
    <message>
        <source>If you answer No, the file will be saved as text.</source>
        <translation>Wenn Sie mit Nein antworten, wird die Datei als Text gespeichert.</translation>
    </message>
    <message>
        <source>A text file cannot keep this table as it is: </source>
        <translation>Eine Textdatei kann diese Tabelle nicht unverändert aufnehmen: </translation>
    </message>
    <message>
        <source>Save it as text anyway?</source>
        <translation>Trotzdem als Text speichern?</translation>
    </message>
    <message>
        <source>Filename: </source>
        <translation>Dateiname: </translation>
    </message>
    <message>
        <source>Filetype: </source>
        <translation>Dateityp: </translation>
    </message>
    <message>
        <source>Opening file...</source>
        <translation>Datei wird geöffnet...</translation>
    </message>
    <message>
        <source>Reason: </source>
        <translation>Grund: </translation>
    </message>
    <message>
        <source>A save of the file &quot;%1&quot; was cut short before it ended. What the file held before that save is kept in:</source>
        <translation>Das Speichern der Datei „%1“ wurde vor dem Ende abgebrochen. Was die Datei vor diesem Speichern enthielt, ist aufbewahrt in:</translation>
    </message>
    <message>
        <source>Check the file, and delete the copy once you no longer need it.</source>
        <translation>Prüfen Sie die Datei, und löschen Sie die Kopie, sobald Sie sie nicht mehr brauchen.</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binär</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Open Reference</source>
        <translation>Referenz öffnen</translation>
    </message>
    <message>
        <source>Could not open file.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error occurred while saving.</source>
        <translation>Beim Speichern ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Against the reference: </source>
        <translation>Gegenüber der Referenz: </translation>
    </message>
    <message>
        <source>Against the earlier text: </source>
        <translation>Gegenüber dem früheren Text: </translation>
    </message>
    <message>
        <source>Could not open the reference.</source>
        <translation>Die Referenz konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Open Reference...</source>
        <translation>Referenz öffnen...</translation>
    </message>
    <message>
        <source>Close Reference</source>
        <translation>Referenz schließen</translation>
    </message>
    <message>
        <source>Reference Code Page</source>
        <translation>Codepage der Referenz</translation>
    </message>
    <message>
        <source>Opening reference...</source>
        <translation>Referenz wird geöffnet...</translation>
    </message>
    <message>
        <source>The reference has %1 entries, the table %2.</source>
        <translation>Die Referenz hat %1 Einträge, die Tabelle %2.</translation>
    </message>
    <message>
        <source>Next untranslated</source>
        <translation>Nächster unübersetzter Eintrag</translation>
    </message>
    <message>
        <source>Next changed</source>
        <translation>Nächster geänderter Eintrag</translation>
    </message>
    <message>
        <source>Next problem</source>
        <translation>Nächster Eintrag mit Problem</translation>
    </message>
    <message>
        <source>The text was not inserted: entry %1 would have %2 characters, and an entry holds at most %3 characters.</source>
        <translation>Der Text wurde nicht eingefügt: Eintrag %1 hätte %2 Zeichen, und ein Eintrag fasst höchstens %3 Zeichen.</translation>
    </message>
    <message>
        <source> : code page %1</source>
        <translation> : Codepage %1</translation>
    </message>
    <message>
        <source>The archive holds no string table.</source>
        <translation>Das Archiv enthält keine Stringtabelle.</translation>
    </message>
    <message>
        <source>Choose the table to open from %1:</source>
        <translation>Wählen Sie die Tabelle aus %1, die geöffnet werden soll:</translation>
    </message>
    <message>
        <source>Another entry, by its name or id...</source>
        <translation>Anderer Eintrag, nach Name oder ID...</translation>
    </message>
    <message>
        <source>The name or id of the entry in %1:</source>
        <translation>Name oder ID des Eintrags in %1:</translation>
    </message>
    <message>
        <source>%1  (%2 bytes, archive)</source>
        <translation>%1  (%2 Bytes, Archiv)</translation>
    </message>
    <message>
        <source>%1  (%2 bytes, %3 entries, %4)</source>
        <translation>%1  (%2 Bytes, %3 Einträge, %4)</translation>
    </message>
    <message>
        <source>MIX archive</source>
        <translation>MIX-Archiv</translation>
    </message>
    <message>
        <source>The archive&apos;s header was encrypted; it was written back plain, which both games read.</source>
        <translation>Der Kopf des Archivs war verschlüsselt; er wurde unverschlüsselt zurückgeschrieben, was beide Spiele lesen.</translation>
    </message>
    <message>
        <source>PO files</source>
        <translation>PO-Dateien</translation>
    </message>
    <message>
        <source>JSON files</source>
        <translation>JSON-Dateien</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV-Dateien</translation>
    </message>
    <message>
        <source>JSON file</source>
        <translation>JSON-Datei</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>PO file</source>
        <translation>PO-Datei</translation>
    </message>
    <message>
        <source>The PO file holds %1 fuzzy translations, which were left out: their entries show the original, and Save writes them as untranslated.</source>
        <translation>Die PO-Datei enthält %1 unsichere (fuzzy) Übersetzungen, die nicht übernommen wurden: Ihre Einträge zeigen das Original, und Speichern schreibt sie als unübersetzt.</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>In these entries the file&apos;s originals are no longer the reference&apos;s: %1.</source>
        <translation>In diesen Einträgen stimmen die Originale der Datei nicht mehr mit der Referenz überein: %1.</translation>
    </message>
    <message>
        <source>A spreadsheet may have changed them, or the file was made from another original. Check these entries before you save.</source>
        <translation>Eine Tabellenkalkulation hat sie vielleicht verändert, oder die Datei wurde aus einem anderen Original erstellt. Prüfen Sie diese Einträge vor dem Speichern.</translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation>Erset&amp;zen...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Copy &amp;original</source>
        <translation>&amp;Original übernehmen</translation>
    </message>
    <message>
        <source>Translated: %1, untranslated: %2, missing from the reference: %3, with problems: %4, changed: %5</source>
        <translation>Übersetzt: %1, unübersetzt: %2, fehlen in der Referenz: %3, mit Problemen: %4, geändert: %5</translation>
    </message>
    <message>
        <source>Changed: %1, with problems: %2</source>
        <translation>Geändert: %1, mit Problemen: %2</translation>
    </message>
    <message>
        <source>Start of heading</source>
        <translation>Anfang des Kopfes</translation>
    </message>
    <message>
        <source>Start of text</source>
        <translation>Anfang des Textes</translation>
    </message>
    <message>
        <source>End of text</source>
        <translation>Ende des Textes</translation>
    </message>
    <message>
        <source>End of transmission</source>
        <translation>Ende der Übertragung</translation>
    </message>
    <message>
        <source>Enquiry</source>
        <translation>Anfrage</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Positive Rückmeldung</translation>
    </message>
    <message>
        <source>Bell</source>
        <translation>Klingel</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rückschritt</translation>
    </message>
    <message>
        <source>Horizontal tab</source>
        <translation>Horizontaler Tabulator</translation>
    </message>
    <message>
        <source>Line feed</source>
        <translation>Zeilenvorschub</translation>
    </message>
    <message>
        <source>Vertical tab</source>
        <translation>Vertikaler Tabulator</translation>
    </message>
    <message>
        <source>Form feed</source>
        <translation>Seitenvorschub</translation>
    </message>
    <message>
        <source>Carriage return, the line break</source>
        <translation>Wagenrücklauf, der Zeilenumbruch</translation>
    </message>
    <message>
        <source>Shift out</source>
        <translation>Dauerumschaltung</translation>
    </message>
    <message>
        <source>Shift in</source>
        <translation>Rückschaltung</translation>
    </message>
    <message>
        <source>Data link escape, the right arrow</source>
        <translation>Datenübertragungsumschaltung, der Pfeil nach rechts</translation>
    </message>
    <message>
        <source>Device control 1, the left arrow</source>
        <translation>Gerätesteuerung 1, der Pfeil nach links</translation>
    </message>
    <message>
        <source>Device control 2</source>
        <translation>Gerätesteuerung 2</translation>
    </message>
    <message>
        <source>Device control 3</source>
        <translation>Gerätesteuerung 3</translation>
    </message>
    <message>
        <source>Device control 4</source>
        <translation>Gerätesteuerung 4</translation>
    </message>
    <message>
        <source>Negative acknowledge</source>
        <translation>Negative Rückmeldung</translation>
    </message>
    <message>
        <source>Synchronous idle</source>
        <translation>Synchronisierung</translation>
    </message>
    <message>
        <source>End of transmission block</source>
        <translation>Ende des Übertragungsblocks</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>End of medium</source>
        <translation>Ende des Mediums</translation>
    </message>
    <message>
        <source>Substitute</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Umschaltung</translation>
    </message>
    <message>
        <source>File separator</source>
        <translation>Dateitrenner</translation>
    </message>
    <message>
        <source>Group separator</source>
        <translation>Gruppentrenner</translation>
    </message>
    <message>
        <source>Record separator, the up arrow</source>
        <translation>Satztrenner, der Pfeil nach oben</translation>
    </message>
    <message>
        <source>Unit separator, the down arrow</source>
        <translation>Einheitentrenner, der Pfeil nach unten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>&amp;Control byte</source>
        <translation>&amp;Steuerbyte</translation>
    </message>
    <message>
        <source>0x%1 %2</source>
        <comment>a control byte&apos;s value in hex and its name</comment>
        <translation>0x%1 %2</translation>
    </message>
    <message>
        <source>&amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no longer there; it was taken off the Recent list.</source>
        <translation>Die Datei „%1“ ist nicht mehr da; sie wurde aus der Liste „Zuletzt geöffnet“ genommen.</translation>
    </message>
    <message>
        <source>The file will have %1 bytes, more than the %2 bytes (%3) the editor opens: it will not open here again.</source>
        <translation>Die Datei wird %1 Bytes haben, mehr als die %2 Bytes (%3), die der Editor öffnet: Sie lässt sich hier nicht wieder öffnen.</translation>
    </message>
    <message>
        <source>Save it anyway?</source>
        <translation>Trotzdem speichern?</translation>
    </message>
    <message>
        <source>Next &amp;misspelt</source>
        <translation>Nächster &amp;Rechtschreibfehler</translation>
    </message>
    <message>
        <source>Spelling &amp;language</source>
        <translation>Sprache der Rechtschreib&amp;prüfung</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keine</translation>
    </message>
    <message>
        <source>Spelling cannot be checked in %1.</source>
        <translation>Die Rechtschreibung kann nicht in %1 geprüft werden.</translation>
    </message>
    <message>
        <source>(No suggestions)</source>
        <translation>(Keine Vorschläge)</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorieren</translation>
    </message>
    <message>
        <source>A&amp;dd to word list</source>
        <translation>Zur &amp;Wortliste hinzufügen</translation>
    </message>
    <message>
        <source>The word could not be added to the word list.</source>
        <translation>Das Wort konnte nicht in die Wortliste aufgenommen werden.</translation>
    </message>
</context>
<context>
    <name>OutsideChangeGuard</name>
    <message>
        <source>The file has been changed by another program since it was opened. Overwrite it?</source>
        <translation>Die Datei wurde seit dem Öffnen von einem anderen Programm geändert. Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <source>The file %1 has been changed by another program.</source>
        <translation>Die Datei %1 wurde von einem anderen Programm geändert.</translation>
    </message>
    <message>
        <source>Reload it?</source>
        <translation>Soll sie neu geladen werden?</translation>
    </message>
    <message>
        <source>The file %1 has been deleted or moved by another program.</source>
        <translation>Die Datei %1 wurde von einem anderen Programm gelöscht oder verschoben.</translation>
    </message>
    <message>
        <source>The table stays open here; saving it writes the file again.</source>
        <translation>Die Tabelle bleibt hier geöffnet; beim Speichern wird die Datei neu geschrieben.</translation>
    </message>
    <message>
        <source>The file %1 has been replaced by another program with something that is not a regular file.</source>
        <translation>Die Datei %1 wurde von einem anderen Programm durch etwas ersetzt, das keine reguläre Datei ist.</translation>
    </message>
    <message>
        <source>The table stays open here.</source>
        <translation>Die Tabelle bleibt hier geöffnet.</translation>
    </message>
    <message>
        <source>Reloading the file drops the changes you have not saved. Reload it anyway?</source>
        <translation>Beim Neuladen gehen die Änderungen verloren, die Sie nicht gespeichert haben. Trotzdem neu laden?</translation>
    </message>
</context>
<context>
    <name>ReferenceBox</name>
    <message>
        <source>Reference:</source>
        <translation>Referenz:</translation>
    </message>
    <message>
        <source>(not in the reference)</source>
        <translation>(nicht in der Referenz)</translation>
    </message>
</context>
<context>
    <name>ReplaceWindow</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Fi&amp;nd:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>&amp;Match case</source>
        <translation>&amp;Groß/Klein beachten</translation>
    </message>
    <message>
        <source>From the &amp;selected entry on</source>
        <translation>Ab dem &amp;ausgewählten Eintrag</translation>
    </message>
    <message>
        <source>&amp;Find next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;all</source>
        <translation>A&amp;lle ersetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No entry holds &apos;%1&apos;.</source>
        <translation>Kein Eintrag enthält „%1“.</translation>
    </message>
    <message>
        <source>Replaced in one entry.</source>
        <translation>In einem Eintrag ersetzt.</translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %n entries.</source>
        <translation>
            <numerusform>In %n Eintrag ersetzt.</numerusform>
            <numerusform>In %n Einträgen ersetzt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was replaced: entry %1 would become longer than %2 bytes.</source>
        <translation>Nichts wurde ersetzt: Eintrag %1 würde länger als %2 Bytes.</translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>Searching... Please be patient with large files.</source>
        <translation>Suche läuft... Bei großen Dateien bitte etwas Geduld.</translation>
    </message>
    <message>
        <source>Counting... Please be patient with large files.</source>
        <translation>Zählung läuft... Bei großen Dateien bitte etwas Geduld.</translation>
    </message>
    <message>
        <source>End of file.</source>
        <translation>Ende der Datei.</translation>
    </message>
    <message>
        <source>The search word is not a valid pattern.</source>
        <translation>Der Suchbegriff ist kein gültiges Muster.</translation>
    </message>
    <message>
        <source>There is no matches to your request &apos;%1&apos;.</source>
        <translation>Zu Ihrer Suche nach „%1“ gibt es keine Treffer.</translation>
    </message>
    <message>
        <source>There is one exact match to &apos;%1&apos; in file.</source>
        <translation>Die Datei enthält einen exakten Treffer für „%1“.</translation>
    </message>
    <message>
        <source>There is one match to &apos;%1&apos; in file.</source>
        <translation>Die Datei enthält einen Treffer für „%1“.</translation>
    </message>
    <message>
        <source>There is %1 exact matches to &apos;%2&apos; in file.</source>
        <translation>Die Datei enthält %1 exakte Treffer für „%2“.</translation>
    </message>
    <message>
        <source>There is %1 matches to &apos;%2&apos; in file.</source>
        <translation>Die Datei enthält %1 Treffer für „%2“.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>C&amp;ount</source>
        <translation>&amp;Zählen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>&amp;Match Case</source>
        <translation>&amp;Groß/Klein beachten</translation>
    </message>
    <message>
        <source>Start at &amp;beginning</source>
        <translation>Am Anfang &amp;beginnen</translation>
    </message>
    <message>
        <source>Reason: </source>
        <translation>Grund: </translation>
    </message>
</context>
<context>
    <name>StringTableModel</name>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>unübersetzt</translation>
    </message>
    <message>
        <source>not in the reference</source>
        <translation>nicht in der Referenz</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
</context>
<context>
    <name>TableDocument</name>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Typing in %1</source>
        <translation>Eingabe in %1</translation>
    </message>
    <message>
        <source>Edit of %1</source>
        <translation>Bearbeitung von %1</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Replace in entry %1</source>
        <translation>Ersetzung in Eintrag %1</translation>
    </message>
    <message numerus="yes">
        <source>Replace in %n entries</source>
        <translation>
            <numerusform>Ersetzung in %n Eintrag</numerusform>
            <numerusform>Ersetzung in %n Einträgen</numerusform>
        </translation>
    </message>
</context>
</TS>
