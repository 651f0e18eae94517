<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>© 2026 The Quorvel developers</source>
        <translation>© 2026 Les développeurs de Quorvel</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Lisez %1</translation>
    </message>
    <message>
        <source>About: %1</source>
        <translation>À propos de %1</translation>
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
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Text of the selected entry</source>
        <translation>Texte de l&apos;entrée sélectionnée</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>F&amp;ont</source>
        <translation>&amp;Police</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Recherche</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>Go to index...</source>
        <translation>Aller à l&apos;index...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>The typing in entry %1 was not kept: Undo (Ctrl+Z) brings it back.</source>
        <translation>La saisie dans l&apos;entrée %1 n&apos;a pas été conservée&#xa0;: Annuler (Ctrl+Z) la rétablit.</translation>
    </message>
    <message>
        <source>The character &apos;%1&apos; cannot be stored: the file holds only the characters of code page %2.</source>
        <translation>Le caractère «&#xa0;%1&#xa0;» ne peut pas être enregistré&#xa0;: le fichier ne contient que les caractères de la page de codes %2.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove &apos;%1&apos;?</source>
        <translation>Voulez-vous vraiment supprimer «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Line break</source>
        <translation>&amp;Saut de ligne</translation>
    </message>
    <message>
        <source>&amp;Right arrow</source>
        <translation>Flèche &amp;droite</translation>
    </message>
    <message>
        <source>L&amp;eft arrow</source>
        <translation>Flèche &amp;gauche</translation>
    </message>
    <message>
        <source>&amp;Up arrow</source>
        <translation>Flèche &amp;haut</translation>
    </message>
    <message>
        <source>&amp;Down arrow</source>
        <translation>Flèche &amp;bas</translation>
    </message>
    <message>
        <source>Shift+Enter</source>
        <translation>Maj+Entrée</translation>
    </message>
    <message>
        <source>Windows Western 1252</source>
        <translation>Windows occidental 1252</translation>
    </message>
    <message>
        <source>DOS 437 (the games&apos; own)</source>
        <translation>DOS 437 (celle des jeux)</translation>
    </message>
    <message>
        <source>DOS Western Europe 850</source>
        <translation>DOS Europe occidentale 850</translation>
    </message>
    <message>
        <source>DOS Central Europe 852</source>
        <translation>DOS Europe centrale 852</translation>
    </message>
    <message>
        <source>DOS Cyrillic 866</source>
        <translation>DOS cyrillique 866</translation>
    </message>
    <message>
        <source>Windows Central Europe 1250</source>
        <translation>Windows Europe centrale 1250</translation>
    </message>
    <message>
        <source>Windows Cyrillic 1251</source>
        <translation>Windows cyrillique 1251</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Insérer</translation>
    </message>
    <message>
        <source>&amp;Code Page</source>
        <translation>Page de c&amp;odes</translation>
    </message>
    <message>
        <source>The table has no entries to go to.</source>
        <translation>La table n&apos;a aucune entrée où aller.</translation>
    </message>
    <message>
        <source>Index of the entry, from 0 to %1:</source>
        <translation>Index de l&apos;entrée, de 0 à %1&#xa0;:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an index. Type the number of an entry, from 0 to %2.</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un index. Saisissez le numéro d&apos;une entrée, de 0 à %2.</translation>
    </message>
    <message>
        <source>There is no entry %1. The entries are numbered from 0 to %2.</source>
        <translation>Il n&apos;y a pas d&apos;entrée %1. Les entrées sont numérotées de 0 à %2.</translation>
    </message>
    <message>
        <source>The file has been modified. Save changes before continuing?</source>
        <translation>Le fichier a été modifié. Enregistrer les modifications avant de continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Open Ingame Strings...</source>
        <translation>Ouvrir des Ingame Strings...</translation>
    </message>
    <message>
        <source>All supported formats</source>
        <translation>Tous les formats pris en charge</translation>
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
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Underground strings</source>
        <translation>Underground Strings</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Trying to recognize file...</source>
        <translation>Reconnaissance du fichier...</translation>
    </message>
    <message>
        <source>Drop one file to open it.</source>
        <translation>Déposez un seul fichier pour l&apos;ouvrir.</translation>
    </message>
    <message>
        <source>Only a file on this computer can be opened.</source>
        <translation>Seul un fichier de cet ordinateur peut être ouvert.</translation>
    </message>
    <message>
        <source>Save Ingame Strings...</source>
        <translation>Enregistrer des Ingame Strings...</translation>
    </message>
    <message>
        <source>English Ingame String</source>
        <translation>Ingame Strings anglais</translation>
    </message>
    <message>
        <source>French Ingame String</source>
        <translation>Ingame Strings français</translation>
    </message>
    <message>
        <source>German Ingame String</source>
        <translation>Ingame Strings allemand</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>Enregistrement du fichier...</translation>
    </message>
    <message>
        <source>Saving file as Advanced Ingame Strings (slow)...</source>
        <translation>Enregistrement du fichier en Advanced Ingame Strings (lent)...</translation>
    </message>
    <message>
        <source>The file was saved, but this could not be kept:</source>
        <translation>Le fichier a été enregistré, mais ceci n&apos;a pas pu être conservé&#xa0;:</translation>
    </message>
    <message>
        <source>You are saving to unsupported file format. Do you want file to be saved as %1?</source>
        <translation>Vous enregistrez dans un format de fichier non pris en charge. Voulez-vous enregistrer le fichier en %1&#xa0;?</translation>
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
        <translation>Si vous répondez Non, le fichier sera enregistré en texte.</translation>
    </message>
    <message>
        <source>A text file cannot keep this table as it is: </source>
        <translation>Un fichier texte ne peut pas garder cette table telle quelle&#xa0;: </translation>
    </message>
    <message>
        <source>Save it as text anyway?</source>
        <translation>L&apos;enregistrer en texte malgré tout&#xa0;?</translation>
    </message>
    <message>
        <source>Filename: </source>
        <translation>Nom du fichier&#xa0;: </translation>
    </message>
    <message>
        <source>Filetype: </source>
        <translation>Type de fichier&#xa0;: </translation>
    </message>
    <message>
        <source>Opening file...</source>
        <translation>Ouverture du fichier...</translation>
    </message>
    <message>
        <source>Reason: </source>
        <translation>Raison&#xa0;: </translation>
    </message>
    <message>
        <source>A save of the file &quot;%1&quot; was cut short before it ended. What the file held before that save is kept in:</source>
        <translation>L&apos;enregistrement du fichier «&#xa0;%1&#xa0;» a été interrompu avant sa fin. Ce que le fichier contenait avant cet enregistrement est conservé dans&#xa0;:</translation>
    </message>
    <message>
        <source>Check the file, and delete the copy once you no longer need it.</source>
        <translation>Vérifiez le fichier, et supprimez la copie dès que vous n&apos;en avez plus besoin.</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binaire</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Open Reference</source>
        <translation>Ouvrir une référence</translation>
    </message>
    <message>
        <source>Could not open file.</source>
        <translation>Impossible d&apos;ouvrir le fichier.</translation>
    </message>
    <message>
        <source>Error occurred while saving.</source>
        <translation>Une erreur s&apos;est produite lors de l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Against the reference: </source>
        <translation>Par rapport à la référence&#xa0;: </translation>
    </message>
    <message>
        <source>Against the earlier text: </source>
        <translation>Par rapport au texte précédent&#xa0;: </translation>
    </message>
    <message>
        <source>Could not open the reference.</source>
        <translation>Impossible d&apos;ouvrir la référence.</translation>
    </message>
    <message>
        <source>Open Reference...</source>
        <translation>Ouvrir une référence...</translation>
    </message>
    <message>
        <source>Close Reference</source>
        <translation>Fermer la référence</translation>
    </message>
    <message>
        <source>Reference Code Page</source>
        <translation>Page de codes de la référence</translation>
    </message>
    <message>
        <source>Opening reference...</source>
        <translation>Ouverture de la référence...</translation>
    </message>
    <message>
        <source>The reference has %1 entries, the table %2.</source>
        <translation>La référence a %1 entrées, la table %2.</translation>
    </message>
    <message>
        <source>Next untranslated</source>
        <translation>Entrée non traduite suivante</translation>
    </message>
    <message>
        <source>Next changed</source>
        <translation>Entrée modifiée suivante</translation>
    </message>
    <message>
        <source>Next problem</source>
        <translation>Problème suivant</translation>
    </message>
    <message>
        <source>The text was not inserted: entry %1 would have %2 characters, and an entry holds at most %3 characters.</source>
        <translation>Le texte n&apos;a pas été inséré&#xa0;: l&apos;entrée %1 aurait %2 caractères, et une entrée en contient au plus %3.</translation>
    </message>
    <message>
        <source> : code page %1</source>
        <translation> : page de codes %1</translation>
    </message>
    <message>
        <source>The archive holds no string table.</source>
        <translation>L&apos;archive ne contient aucune table de chaînes.</translation>
    </message>
    <message>
        <source>Choose the table to open from %1:</source>
        <translation>Choisissez la table de %1 à ouvrir&#xa0;:</translation>
    </message>
    <message>
        <source>Another entry, by its name or id...</source>
        <translation>Une autre entrée, par son nom ou son identifiant...</translation>
    </message>
    <message>
        <source>The name or id of the entry in %1:</source>
        <translation>Le nom ou l&apos;identifiant de l&apos;entrée dans %1&#xa0;:</translation>
    </message>
    <message>
        <source>%1  (%2 bytes, archive)</source>
        <translation>%1  (%2 octets, archive)</translation>
    </message>
    <message>
        <source>%1  (%2 bytes, %3 entries, %4)</source>
        <translation>%1  (%2 octets, %3 entrées, %4)</translation>
    </message>
    <message>
        <source>MIX archive</source>
        <translation>Archive MIX</translation>
    </message>
    <message>
        <source>The archive&apos;s header was encrypted; it was written back plain, which both games read.</source>
        <translation>L&apos;en-tête de l&apos;archive était chiffré&#xa0;; il a été réécrit en clair, ce que les deux jeux lisent.</translation>
    </message>
    <message>
        <source>PO files</source>
        <translation>Fichiers PO</translation>
    </message>
    <message>
        <source>JSON files</source>
        <translation>Fichiers JSON</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>Fichiers CSV</translation>
    </message>
    <message>
        <source>JSON file</source>
        <translation>Fichier JSON</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Fichier CSV</translation>
    </message>
    <message>
        <source>PO file</source>
        <translation>Fichier PO</translation>
    </message>
    <message>
        <source>The PO file holds %1 fuzzy translations, which were left out: their entries show the original, and Save writes them as untranslated.</source>
        <translation>Le fichier PO contient %1 traductions approximatives (fuzzy), qui n&apos;ont pas été reprises&#xa0;: leurs entrées montrent l&apos;original, et Enregistrer les écrit comme non traduites.</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> et %1 autres</translation>
    </message>
    <message>
        <source>In these entries the file&apos;s originals are no longer the reference&apos;s: %1.</source>
        <translation>Dans ces entrées, les originaux du fichier ne sont plus ceux de la référence&#xa0;: %1.</translation>
    </message>
    <message>
        <source>A spreadsheet may have changed them, or the file was made from another original. Check these entries before you save.</source>
        <translation>Un tableur les a peut-être modifiés, ou le fichier a été créé à partir d&apos;un autre original. Vérifiez ces entrées avant d&apos;enregistrer.</translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation>Re&amp;mplacer...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Rechercher le &amp;suivant</translation>
    </message>
    <message>
        <source>Copy &amp;original</source>
        <translation>Copier l&apos;&amp;original</translation>
    </message>
    <message>
        <source>Translated: %1, untranslated: %2, missing from the reference: %3, with problems: %4, changed: %5</source>
        <translation>Traduites&#xa0;: %1, non traduites&#xa0;: %2, absentes de la référence&#xa0;: %3, avec problèmes&#xa0;: %4, modifiées&#xa0;: %5</translation>
    </message>
    <message>
        <source>Changed: %1, with problems: %2</source>
        <translation>Modifiées&#xa0;: %1, avec problèmes&#xa0;: %2</translation>
    </message>
    <message>
        <source>Start of heading</source>
        <translation>Début d&apos;en-tête</translation>
    </message>
    <message>
        <source>Start of text</source>
        <translation>Début de texte</translation>
    </message>
    <message>
        <source>End of text</source>
        <translation>Fin de texte</translation>
    </message>
    <message>
        <source>End of transmission</source>
        <translation>Fin de transmission</translation>
    </message>
    <message>
        <source>Enquiry</source>
        <translation>Demande</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Accusé de réception</translation>
    </message>
    <message>
        <source>Bell</source>
        <translation>Sonnerie</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Horizontal tab</source>
        <translation>Tabulation horizontale</translation>
    </message>
    <message>
        <source>Line feed</source>
        <translation>Saut de ligne</translation>
    </message>
    <message>
        <source>Vertical tab</source>
        <translation>Tabulation verticale</translation>
    </message>
    <message>
        <source>Form feed</source>
        <translation>Saut de page</translation>
    </message>
    <message>
        <source>Carriage return, the line break</source>
        <translation>Retour chariot, le saut de ligne</translation>
    </message>
    <message>
        <source>Shift out</source>
        <translation>Hors code</translation>
    </message>
    <message>
        <source>Shift in</source>
        <translation>En code</translation>
    </message>
    <message>
        <source>Data link escape, the right arrow</source>
        <translation>Échappement de transmission, la flèche droite</translation>
    </message>
    <message>
        <source>Device control 1, the left arrow</source>
        <translation>Commande d&apos;appareil 1, la flèche gauche</translation>
    </message>
    <message>
        <source>Device control 2</source>
        <translation>Commande d&apos;appareil 2</translation>
    </message>
    <message>
        <source>Device control 3</source>
        <translation>Commande d&apos;appareil 3</translation>
    </message>
    <message>
        <source>Device control 4</source>
        <translation>Commande d&apos;appareil 4</translation>
    </message>
    <message>
        <source>Negative acknowledge</source>
        <translation>Accusé de réception négatif</translation>
    </message>
    <message>
        <source>Synchronous idle</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>End of transmission block</source>
        <translation>Fin de bloc de transmission</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>End of medium</source>
        <translation>Fin de support</translation>
    </message>
    <message>
        <source>Substitute</source>
        <translation>Substitution</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Échappement</translation>
    </message>
    <message>
        <source>File separator</source>
        <translation>Séparateur de fichiers</translation>
    </message>
    <message>
        <source>Group separator</source>
        <translation>Séparateur de groupes</translation>
    </message>
    <message>
        <source>Record separator, the up arrow</source>
        <translation>Séparateur d&apos;enregistrements, la flèche haut</translation>
    </message>
    <message>
        <source>Unit separator, the down arrow</source>
        <translation>Séparateur d&apos;unités, la flèche bas</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppression</translation>
    </message>
    <message>
        <source>&amp;Control byte</source>
        <translation>&amp;Octet de contrôle</translation>
    </message>
    <message>
        <source>0x%1 %2</source>
        <comment>a control byte&apos;s value in hex and its name</comment>
        <translation>0x%1 %2</translation>
    </message>
    <message>
        <source>&amp;Recent</source>
        <translation>Fichiers &amp;récents</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no longer there; it was taken off the Recent list.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n&apos;existe plus&#xa0;; il a été retiré de la liste des fichiers récents.</translation>
    </message>
    <message>
        <source>The file will have %1 bytes, more than the %2 bytes (%3) the editor opens: it will not open here again.</source>
        <translation>Le fichier aura %1 octets, plus que les %2 octets (%3) que l&apos;éditeur ouvre : il ne pourra plus être ouvert ici.</translation>
    </message>
    <message>
        <source>Save it anyway?</source>
        <translation>Enregistrer quand même ?</translation>
    </message>
    <message>
        <source>Next &amp;misspelt</source>
        <translation>&amp;Mot mal orthographié suivant</translation>
    </message>
    <message>
        <source>Spelling &amp;language</source>
        <translation>&amp;Langue de l&apos;orthographe</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Aucune</translation>
    </message>
    <message>
        <source>Spelling cannot be checked in %1.</source>
        <translation>L&apos;orthographe ne peut pas être vérifiée en %1.</translation>
    </message>
    <message>
        <source>(No suggestions)</source>
        <translation>(Aucune suggestion)</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>I&amp;gnorer</translation>
    </message>
    <message>
        <source>A&amp;dd to word list</source>
        <translation>A&amp;jouter à la liste de mots</translation>
    </message>
    <message>
        <source>The word could not be added to the word list.</source>
        <translation>Le mot n&apos;a pas pu être ajouté à la liste de mots.</translation>
    </message>
</context>
<context>
    <name>OutsideChangeGuard</name>
    <message>
        <source>The file has been changed by another program since it was opened. Overwrite it?</source>
        <translation>Le fichier a été modifié par un autre programme depuis son ouverture. L&apos;écraser&#xa0;?</translation>
    </message>
    <message>
        <source>The file %1 has been changed by another program.</source>
        <translation>Le fichier %1 a été modifié par un autre programme.</translation>
    </message>
    <message>
        <source>Reload it?</source>
        <translation>Le recharger&#xa0;?</translation>
    </message>
    <message>
        <source>The file %1 has been deleted or moved by another program.</source>
        <translation>Le fichier %1 a été supprimé ou déplacé par un autre programme.</translation>
    </message>
    <message>
        <source>The table stays open here; saving it writes the file again.</source>
        <translation>La table reste ouverte ici&#xa0;; l&apos;enregistrer écrit de nouveau le fichier.</translation>
    </message>
    <message>
        <source>The file %1 has been replaced by another program with something that is not a regular file.</source>
        <translation>Le fichier %1 a été remplacé par un autre programme par quelque chose qui n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The table stays open here.</source>
        <translation>La table reste ouverte ici.</translation>
    </message>
    <message>
        <source>Reloading the file drops the changes you have not saved. Reload it anyway?</source>
        <translation>Recharger le fichier abandonne les modifications que vous n&apos;avez pas enregistrées. Le recharger malgré tout&#xa0;?</translation>
    </message>
</context>
<context>
    <name>ReferenceBox</name>
    <message>
        <source>Reference:</source>
        <translation>Référence&#xa0;:</translation>
    </message>
    <message>
        <source>(not in the reference)</source>
        <translation>(absente de la référence)</translation>
    </message>
</context>
<context>
    <name>ReplaceWindow</name>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Fi&amp;nd:</source>
        <translation>&amp;Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Remplacer &amp;par&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Match case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>From the &amp;selected entry on</source>
        <translation>À partir de l’entrée &amp;sélectionnée</translation>
    </message>
    <message>
        <source>&amp;Find next</source>
        <translation>Rechercher le s&amp;uivant</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>Re&amp;mplacer</translation>
    </message>
    <message>
        <source>Replace &amp;all</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No entry holds &apos;%1&apos;.</source>
        <translation>Aucune entrée ne contient «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Replaced in one entry.</source>
        <translation>Remplacé dans une entrée.</translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %n entries.</source>
        <translation>
            <numerusform>Remplacé dans %n entrée.</numerusform>
            <numerusform>Remplacé dans %n entrées.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was replaced: entry %1 would become longer than %2 bytes.</source>
        <translation>Rien n’a été remplacé&#xa0;: l’entrée %1 dépasserait %2 octets.</translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>Searching... Please be patient with large files.</source>
        <translation>Recherche en cours... Soyez patient avec les gros fichiers.</translation>
    </message>
    <message>
        <source>Counting... Please be patient with large files.</source>
        <translation>Comptage en cours... Soyez patient avec les gros fichiers.</translation>
    </message>
    <message>
        <source>End of file.</source>
        <translation>Fin du fichier.</translation>
    </message>
    <message>
        <source>The search word is not a valid pattern.</source>
        <translation>Le mot cherché n&apos;est pas un motif valide.</translation>
    </message>
    <message>
        <source>There is no matches to your request &apos;%1&apos;.</source>
        <translation>Aucune correspondance pour votre recherche «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>There is one exact match to &apos;%1&apos; in file.</source>
        <translation>Le fichier contient une correspondance exacte à «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>There is one match to &apos;%1&apos; in file.</source>
        <translation>Le fichier contient une correspondance à «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>There is %1 exact matches to &apos;%2&apos; in file.</source>
        <translation>Le fichier contient %1 correspondances exactes à «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>There is %1 matches to &apos;%2&apos; in file.</source>
        <translation>Le fichier contient %1 correspondances à «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Chercher</translation>
    </message>
    <message>
        <source>C&amp;ount</source>
        <translation>C&amp;ompter</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Match Case</source>
        <translation>&amp;Respecter la casse</translation>
    </message>
    <message>
        <source>Start at &amp;beginning</source>
        <translation>Depuis le &amp;début</translation>
    </message>
    <message>
        <source>Reason: </source>
        <translation>Raison&#xa0;: </translation>
    </message>
</context>
<context>
    <name>StringTableModel</name>
    <message>
        <source>changed</source>
        <translation>modifiée</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>problème</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>non traduite</translation>
    </message>
    <message>
        <source>not in the reference</source>
        <translation>absente de la référence</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>entrée %1</translation>
    </message>
</context>
<context>
    <name>TableDocument</name>
    <message>
        <source>Typing</source>
        <translation>saisie</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Typing in %1</source>
        <translation>saisie dans %1</translation>
    </message>
    <message>
        <source>Edit of %1</source>
        <translation>modification de %1</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>ajout</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>suppression</translation>
    </message>
    <message>
        <source>Replace in entry %1</source>
        <translation>remplacement dans l’entrée %1</translation>
    </message>
    <message numerus="yes">
        <source>Replace in %n entries</source>
        <translation>
            <numerusform>remplacement dans %n entrée</numerusform>
            <numerusform>remplacement dans %n entrées</numerusform>
        </translation>
    </message>
</context>
</TS>
