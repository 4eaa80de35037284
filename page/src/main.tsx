import { render } from 'preact';
import { Aplicatie } from './screens/Aplicatie';
import './style.css';

render(<Aplicatie />, document.getElementById('root')!);
