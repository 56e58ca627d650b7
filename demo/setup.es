0,".vdm","Documento Demo Editor",0,6,"Apri","%1","Stampa","/p %1","",""
0,".txt","Documento di testo",0,0,"Modifica","%1","","","",""
3,".vdm","Documento Demo Editor (minimo)",0,6,"Apri","%1","","","",""
