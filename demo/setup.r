1,"Software\VLQ Demo\Demo Editor","Versione","1.00",0
1,"Software\VLQ Demo\Demo Editor","Avvii",0,1
2,"Software\VLQ Demo\Demo Editor","Firma",258,2
