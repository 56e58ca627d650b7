0,".vdm","Documento Demo Editor",0,6,"Apri","%1","Stampa","/p %1","",""
0,".vdt","Modello Demo Editor",1,0,"Nuovo","/n %1","","","",""
3,".vdm","Documento Demo Editor (minimo)",0,6,"Apri","%1","","","",""
