import { Camp } from './Camp';

interface Props {
  eticheta: string;
  valoare: string;
  onText: (text: string) => void;
  placeholder?: string;
  inputMode?: 'decimal' | 'numeric';
}

// A labelled plain text field.
export function CampText({ eticheta, valoare, onText, placeholder, inputMode }: Props) {
  return (
    <Camp eticheta={eticheta}>
      <input
        type="text"
        inputMode={inputMode}
        placeholder={placeholder}
        value={valoare}
        onInput={(e) => onText(e.currentTarget.value)}
      />
    </Camp>
  );
}
