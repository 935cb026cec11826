<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>NoticeReason</name>
    <message>
        <source>The card has no controls.</source>
        <translation>La carte n’a aucun contrôle.</translation>
    </message>
    <message>
        <source>no such device: %1</source>
        <translation>périphérique introuvable&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Settings not saved</source>
        <translation>Réglages non enregistrés</translation>
    </message>
    <message>
        <source>The mixer goes on; what changes is kept until the file can be written.</source>
        <translation>Le mixeur continue&#xa0;; les modifications sont conservées jusqu’à ce que le fichier puisse être écrit.</translation>
    </message>
</context>
<context>
    <name>SoundCardMenu</name>
    <message>
        <source>%1 (card %2, %3)</source>
        <extracomment>A card whose name another card has too: %1 its name, %2 its number, %3 its ALSA id.</extracomment>
        <translation>%1 (carte %2, %3)</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Carte son</translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>About Korbello</source>
        <translation>À propos de Korbello</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>ToDo</source>
        <translation>À faire</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Click here to accept</source>
        <translation>Cliquez ici pour valider</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>(c) 2026 The Korbello developers</source>
        <translation>(c) 2026 Les développeurs de Korbello</translation>
    </message>
    <message>
        <source>An audio mixer for Linux with ALSA</source>
        <translation>Une table de mixage audio pour Linux, avec ALSA</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>About Korbello</source>
        <translation>À propos de Korbello</translation>
    </message>
    <message>
        <source>Show debug window</source>
        <translation>Afficher la fenêtre de débogage</translation>
    </message>
    <message>
        <source>Hide unused controls</source>
        <translation>Masquer les contrôles inutilisés</translation>
    </message>
    <message>
        <source>Master mode</source>
        <extracomment>The window wins: changes made by other programs are undone.</extracomment>
        <translation>Mode maître</translation>
    </message>
    <message>
        <source>Stack vertically</source>
        <translation>Empiler verticalement</translation>
    </message>
    <message>
        <source>Reverse sort</source>
        <translation>Inverser l’ordre</translation>
    </message>
    <message>
        <source>Show all volumes</source>
        <translation>Afficher tous les volumes</translation>
    </message>
    <message>
        <source>Show capture channels</source>
        <translation>Afficher les canaux d’enregistrement</translation>
    </message>
    <message>
        <source>Rebuild form</source>
        <translation>Reconstruire la fenêtre</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>. Close the program?</source>
        <extracomment>Follows the report of a failed driver call, which stays as the program wrote it.</extracomment>
        <translation>. Fermer le programme&#xa0;?</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>. Ignore &amp; continue?</source>
        <translation>. Ignorer et continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>A right click chooses another card.</source>
        <translation>Un clic droit permet de choisir une autre carte.</translation>
    </message>
    <message>
        <source>Card: %1</source>
        <translation>Carte&#xa0;: %1</translation>
    </message>
    <message>
        <source>Show switches and choices</source>
        <translation>Afficher les interrupteurs et les choix</translation>
    </message>
    <message>
        <source>Show values in dB</source>
        <translation>Afficher les valeurs en dB</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Freeze</source>
        <translation>Figer</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Enregistrer dans un fichier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Korbello debug window</source>
        <translation>Fenêtre de débogage de Korbello</translation>
    </message>
</context>
<context>
    <name>TVantorControl</name>
    <message>
        <source>Double-click to choose the strip colour, or drop a colour here</source>
        <translation>Double-cliquez pour choisir la couleur de la tranche, ou déposez une couleur ici</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>The channel switch&apos;s caption, on a button 28 pixels wide.</extracomment>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>The channel switch&apos;s caption, on a button 28 pixels wide.</extracomment>
        <translation>Non</translation>
    </message>
    <message>
        <source>Switch the channel on or off</source>
        <translation>Activer ou couper le canal</translation>
    </message>
    <message>
        <source>Move both sliders together</source>
        <translation>Déplacer les deux curseurs ensemble</translation>
    </message>
    <message>
        <source>Set by the card&apos;s hardware</source>
        <translation>Réglé par le matériel de la carte</translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>What a screen reader says of a strip&apos;s slider or button; %1 is the card&apos;s channel name.</extracomment>
        <translation>%1 gauche</translation>
    </message>
    <message>
        <source>%1 switch</source>
        <translation>%1 interrupteur</translation>
    </message>
    <message>
        <source>%1 right</source>
        <translation>%1 droite</translation>
    </message>
    <message>
        <source>%1 link</source>
        <translation>%1 couplage</translation>
    </message>
    <message>
        <source>Strip colour</source>
        <translation>Couleur de la tranche</translation>
    </message>
</context>
<context>
    <name>TVantorWarning</name>
    <message>
        <source>%1 volume is shown with %2</source>
        <translation>%1 volume apparaît avec «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>%1 volumes are shown with %2</source>
        <translation>%1 volumes apparaissent avec «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Number of controls: %1</source>
        <translation>Nombre de contrôles&#xa0;: %1</translation>
    </message>
    <message>
        <source>Using card number: %1</source>
        <translation>Numéro de carte utilisé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Number of cards found: %1</source>
        <translation>Nombre de cartes trouvées&#xa0;: %1</translation>
    </message>
    <message>
        <source>Uniaud32.sys version: %1</source>
        <translation>Version de Uniaud32.sys&#xa0;: %1</translation>
    </message>
    <message>
        <source>Card not available: %1</source>
        <translation>Carte non disponible&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 control is shown with %2</source>
        <translation>%1 commande apparaît avec «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>%1 controls are shown with %2</source>
        <translation>%1 commandes apparaissent avec «&#xa0;%2&#xa0;»</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show tray icon</source>
        <translation>Afficher l’icône dans la zone de notification</translation>
    </message>
    <message>
        <source>Tray channel</source>
        <translation>Canal de l’icône</translation>
    </message>
    <message>
        <source>Notify on outside changes</source>
        <translation>Signaler les changements extérieurs</translation>
    </message>
    <message>
        <source>Volume keys</source>
        <translation>Touches de volume</translation>
    </message>
    <message>
        <source>No channel</source>
        <extracomment>The tray&apos;s tooltip when the card has no channel to show.</extracomment>
        <translation>Aucun canal</translation>
    </message>
    <message>
        <source>Changed by another program</source>
        <translation>Modifié par un autre programme</translation>
    </message>
    <message>
        <source>%1: changed by another program</source>
        <translation>%1&#xa0;: modifié par un autre programme</translation>
    </message>
</context>
</TS>
