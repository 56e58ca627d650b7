Segnaposto per il disinstallatore Zapura
