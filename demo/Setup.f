0,"demo.exe","p\",2
1,"Leggimi.txt","p\",6
2,"esempio.vdm","p\Esempi\",4
3,"demo-mini.exe","p\",1
