<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>NoticeReason</name>
    <message>
        <source>The card has no controls.</source>
        <translation>Die Karte hat keine Regler.</translation>
    </message>
    <message>
        <source>no such device: %1</source>
        <translation>Gerät nicht vorhanden: %1</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Settings not saved</source>
        <translation>Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>The mixer goes on; what changes is kept until the file can be written.</source>
        <translation>Der Mixer läuft weiter; Änderungen bleiben erhalten, bis die Datei geschrieben werden kann.</translation>
    </message>
</context>
<context>
    <name>SoundCardMenu</name>
    <message>
        <source>%1 (card %2, %3)</source>
        <extracomment>A card whose name another card has too: %1 its name, %2 its number, %3 its ALSA id.</extracomment>
        <translation>%1 (Karte %2, %3)</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Soundkarte</translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>About Korbello</source>
        <translation>Über Korbello</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>ToDo</source>
        <translation>Geplant</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Click here to accept</source>
        <translation>Zum Bestätigen hier klicken</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produkt</translation>
    </message>
    <message>
        <source>(c) 2026 The Korbello developers</source>
        <translation>(c) 2026 Die Korbello-Entwickler</translation>
    </message>
    <message>
        <source>An audio mixer for Linux with ALSA</source>
        <translation>Ein Audio-Mixer für Linux mit ALSA</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>About Korbello</source>
        <translation>Über Korbello</translation>
    </message>
    <message>
        <source>Show debug window</source>
        <translation>Debug-Fenster anzeigen</translation>
    </message>
    <message>
        <source>Hide unused controls</source>
        <translation>Unbenutzte Regler ausblenden</translation>
    </message>
    <message>
        <source>Master mode</source>
        <extracomment>The window wins: changes made by other programs are undone.</extracomment>
        <translation>Master-Modus</translation>
    </message>
    <message>
        <source>Stack vertically</source>
        <translation>Untereinander anordnen</translation>
    </message>
    <message>
        <source>Reverse sort</source>
        <translation>Umgekehrt sortieren</translation>
    </message>
    <message>
        <source>Show all volumes</source>
        <translation>Alle Lautstärken anzeigen</translation>
    </message>
    <message>
        <source>Show capture channels</source>
        <translation>Aufnahmekanäle anzeigen</translation>
    </message>
    <message>
        <source>Rebuild form</source>
        <translation>Fenster neu aufbauen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>. Close the program?</source>
        <extracomment>Follows the report of a failed driver call, which stays as the program wrote it.</extracomment>
        <translation>. Programm beenden?</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>. Ignore &amp; continue?</source>
        <translation>. Ignorieren und fortfahren?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>A right click chooses another card.</source>
        <translation>Per Rechtsklick wählen Sie eine andere Karte.</translation>
    </message>
    <message>
        <source>Card: %1</source>
        <translation>Karte: %1</translation>
    </message>
    <message>
        <source>Show switches and choices</source>
        <translation>Schalter und Auswahlen anzeigen</translation>
    </message>
    <message>
        <source>Show values in dB</source>
        <translation>Werte in dB anzeigen</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Freeze</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Korbello debug window</source>
        <translation>Korbello-Debug-Fenster</translation>
    </message>
</context>
<context>
    <name>TVantorControl</name>
    <message>
        <source>Double-click to choose the strip colour, or drop a colour here</source>
        <translation>Doppelklicken, um die Farbe des Kanalzugs zu wählen, oder eine Farbe hier ablegen</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>The channel switch&apos;s caption, on a button 28 pixels wide.</extracomment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>The channel switch&apos;s caption, on a button 28 pixels wide.</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Switch the channel on or off</source>
        <translation>Kanal ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Move both sliders together</source>
        <translation>Beide Schieberegler gemeinsam bewegen</translation>
    </message>
    <message>
        <source>Set by the card&apos;s hardware</source>
        <translation>Von der Hardware der Karte eingestellt</translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>What a screen reader says of a strip&apos;s slider or button; %1 is the card&apos;s channel name.</extracomment>
        <translation>%1 links</translation>
    </message>
    <message>
        <source>%1 switch</source>
        <translation>%1 Schalter</translation>
    </message>
    <message>
        <source>%1 right</source>
        <translation>%1 rechts</translation>
    </message>
    <message>
        <source>%1 link</source>
        <translation>%1 Kopplung</translation>
    </message>
    <message>
        <source>Strip colour</source>
        <translation>Farbe des Kanalzugs</translation>
    </message>
</context>
<context>
    <name>TVantorWarning</name>
    <message>
        <source>%1 volume is shown with %2</source>
        <translation>%1 Lautstärke wird mit „%2“ angezeigt</translation>
    </message>
    <message>
        <source>%1 volumes are shown with %2</source>
        <translation>%1 Lautstärken werden mit „%2“ angezeigt</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Number of controls: %1</source>
        <translation>Anzahl der Regler: %1</translation>
    </message>
    <message>
        <source>Using card number: %1</source>
        <translation>Verwendete Kartennummer: %1</translation>
    </message>
    <message>
        <source>Number of cards found: %1</source>
        <translation>Gefundene Karten: %1</translation>
    </message>
    <message>
        <source>Uniaud32.sys version: %1</source>
        <translation>Uniaud32.sys-Version: %1</translation>
    </message>
    <message>
        <source>Card not available: %1</source>
        <translation>Karte nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>%1 control is shown with %2</source>
        <translation>%1 Regler wird mit „%2“ angezeigt</translation>
    </message>
    <message>
        <source>%1 controls are shown with %2</source>
        <translation>%1 Regler werden mit „%2“ angezeigt</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show tray icon</source>
        <translation>Symbol im Systembereich anzeigen</translation>
    </message>
    <message>
        <source>Tray channel</source>
        <translation>Kanal des Symbols</translation>
    </message>
    <message>
        <source>Notify on outside changes</source>
        <translation>Bei Änderungen von außen benachrichtigen</translation>
    </message>
    <message>
        <source>Volume keys</source>
        <translation>Lautstärketasten</translation>
    </message>
    <message>
        <source>No channel</source>
        <extracomment>The tray&apos;s tooltip when the card has no channel to show.</extracomment>
        <translation>Kein Kanal</translation>
    </message>
    <message>
        <source>Changed by another program</source>
        <translation>Von einem anderen Programm geändert</translation>
    </message>
    <message>
        <source>%1: changed by another program</source>
        <translation>%1: von einem anderen Programm geändert</translation>
    </message>
</context>
</TS>
